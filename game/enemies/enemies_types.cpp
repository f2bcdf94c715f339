#include "game/enemies/enemies_types.h"

#include "engine/core/builder.h"
#include "engine/core/statics.h"
#include "game/enemies/activate_wave_spawner.h"
#include "game/enemies/damage_ai_system.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_collider_attack.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/enemy_special_attack_image.h"
#include "game/enemies/player_health.h"
#include "game/enemies/pool_manager.h"
#include "game/enemies/spawner_trigger.h"
#include "game/enemies/wave_spawner.h"

void registerEnemiesTypes() {
  // Attacks on the player and the player's health.
  engine::registerType<PlayerHealth>();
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
  engine::registerType<EnemySpawnByEnemy>();
  engine::registerType<ActivateWaveSpawner>();
  engine::statics::addReset([] {
    WaveSpawner::EnemiesAlive = 0;
    PoolManager::_instance = nullptr;
  });
}
