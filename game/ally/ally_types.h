/*
 * Declares the one function that registers the ally component types.
 */
#pragma once

void registerAllyTypes();
