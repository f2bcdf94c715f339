#pragma once
// Registers the modular gun framework: guns and their handlers, shots, pools, damage, HUD and the
// special guns' wind-up effects.
void registerGunframeworkTypes();
