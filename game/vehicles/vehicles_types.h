/*
 * Declares the one call that registers the vehicle component types.
 */
#pragma once

void registerVehiclesTypes();
