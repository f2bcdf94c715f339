/*
 * Declares the one call that registers the level components.
 */
#pragma once

void registerLevelTypes();
