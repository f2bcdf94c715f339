/*
 * Declares the registration of the enemies' attack, wave, pool and spawner types.
 */
#pragma once

void registerEnemiesTypes();
