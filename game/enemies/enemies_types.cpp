/*
 * Registers the enemies' attack components and the wave, pool and spawner types with the engine,
 * one call per type. The health and movement components have a registration function of their own,
 * so both must run for all of these types to be known.
 */
#include "game/enemies/enemies_types.h"

#include "engine/core/builder.h"
#include "game/enemies/attacks/damage_ai_system.h"
#include "game/enemies/attacks/enemy_attack.h"
#include "game/enemies/attacks/enemy_collider_attack.h"
#include "game/enemies/attacks/enemy_special_attack_image.h"
#include "game/enemies/waves/activate_wave_spawner.h"
#include "game/enemies/waves/enemy_spawner.h"
#include "game/enemies/waves/pool_manager.h"
#include "game/enemies/waves/spawner_trigger.h"
#include "game/enemies/waves/wave_spawner.h"

void registerEnemiesTypes() {
  // Attacks on the player.
  engine::registerType<EnemyAttack>();
  engine::registerType<EnemyColliderAttack>();
  engine::registerType<EnemySpecialAttackImage>();
  engine::registerType<DamageAISystem>();
  // Waves, the enemy pool and the spawners.
  engine::registerType<Wave>();
  engine::registerType<WaveSpawner>();
  engine::registerType<PoolManager>();
  engine::registerType<EnemySpawner>();
  engine::registerType<SpawnerTrigger>();
  // Has no include under its own name; its declaration comes in with one of the headers above.
  engine::registerType<EnemySpawnByEnemy>();
  engine::registerType<ActivateWaveSpawner>();
}
