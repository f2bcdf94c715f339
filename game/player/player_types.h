#pragma once

// Registers the player's body, camera and health components and the reset of their statics.
void registerPlayerTypes();
