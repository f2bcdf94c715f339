#pragma once

// Registers the player's body and camera components and the reset of their statics.
void registerPlayerTypes();
