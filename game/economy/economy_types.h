/*
 * Declares the one call that registers the economy types with the engine.
 */
#pragma once

void registerEconomyTypes();
