#pragma once

// Registers every component and data-asset type of the game so that scene files can name them. Call
// once at start-up, after the engine's own registrations.
void registerGameTypes();

// The engine's types, then the game's: everything scene files can name. Safe to call more than once.
void registerAllTypes();
