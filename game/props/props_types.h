#pragma once
// Registers the damageable props and the timed removers.
void registerPropsTypes();
