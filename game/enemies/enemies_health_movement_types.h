#pragma once

// Registers the enemy components of health, death and movement (the enemy base, EnemyHealth, the
// after-death of enemy-AI agents, chasing, the scripted volumes, the material swap and the
// simple movers). The attacks, waves and spawners of the same folder register in enemies_types.h.
void registerEnemiesHealthAndMovementTypes();
