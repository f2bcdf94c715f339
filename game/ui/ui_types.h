/*
 * Declares the one call that registers the interface component types.
 */
#pragma once

void registerUiTypes();
