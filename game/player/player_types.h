#pragma once

// Registers the player's body, camera and health components.
void registerPlayerTypes();
