#pragma once

// Registers the game's shared types that scene files name: the score display and the player-settings
// data asset.
void registerCoreTypes();
