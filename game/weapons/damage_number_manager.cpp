/*
 * Limits how often damage numbers appear, measured in game time. Callers ask CanSpawnNumber()
 * before spawning and call SpawnedNumber() afterwards, since neither method spawns or calls the
 * other. The manager created last becomes the shared instance.
 */
#include "game/weapons/damage_number_manager.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/template.h"

GW_DEFINE_TYPE(DamageNumberManager) {
  t.field("hitEnemyNumber", &DamageNumberManager::hitEnemyNumber);
  t.field("killEnemyNumber", &DamageNumberManager::killEnemyNumber);
  t.field("spawnDelay", &DamageNumberManager::spawnDelay);
  t.field("numberRandomness", &DamageNumberManager::numberRandomness);
  t.field("nextSpawnTime", &DamageNumberManager::nextSpawnTime);
  t.method("CanSpawnNumber", &DamageNumberManager::CanSpawnNumber);
  t.method("SpawnedNumber", &DamageNumberManager::SpawnedNumber);
}

GW_DEFINE_TYPE(DontSpawnNumbers) {}

void DamageNumberManager::created() { instance = this; }
bool DamageNumberManager::CanSpawnNumber() const { return engine::gameTime() > nextSpawnTime; }
void DamageNumberManager::SpawnedNumber() { nextSpawnTime = engine::gameTime() + spawnDelay; }
