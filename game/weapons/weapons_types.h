/*
 * Declares the one function that registers the weapon types.
 */
#pragma once

void registerWeaponsTypes();
