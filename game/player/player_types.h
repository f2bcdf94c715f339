#pragma once

// Registers the player's body, camera, health and pickups, and the modular player with its movement
// modes.
void registerPlayerTypes();
