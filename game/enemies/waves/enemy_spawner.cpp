/*
 * Takes an inactive enemy from the shared pool and places it at the next spawn point, both on
 * entry and on exit of a collider with the right tag. The pool is fetched in created(), and
 * lastNumberSpawn carries the place in the rotation from one release to the next.
 */
#include "game/enemies/waves/enemy_spawner.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/enemies/waves/pool_manager.h"

GW_DEFINE_TYPE(EnemySpawner) {
  t.field("_pool", &EnemySpawner::_pool);
  t.field("spawnPoint", &EnemySpawner::spawnPoint);
  t.field("Tag", &EnemySpawner::Tag);
  t.field("timeToDisable", &EnemySpawner::timeToDisable);
  t.field("lastNumberSpawn", &EnemySpawner::lastNumberSpawn);
}

void EnemySpawner::created() { _pool = &PoolManager::Instance(); }

void EnemySpawner::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag(Tag)) return;
  engine::log::debug("Player Hit the trigger");
  SpawnEnemy();
}

void EnemySpawner::triggerExited(engine::Collider& other) {
  if (!other.object().compareTag(Tag)) return;
  engine::log::debug("Player Hit the trigger");
  SpawnEnemy();
  startRoutine(DisableAfterExit());
}

void EnemySpawner::SpawnEnemy() {
  if (!_pool || spawnPoint.empty()) return;
  engine::SceneObject* enemy = _pool->freeEnemy();
  if (!enemy) return;
  // The remainder cycles through the points: with 3 points and a count of 4, the enemy appears at
  // index 1.
  const auto& point = spawnPoint[static_cast<size_t>(lastNumberSpawn) % spawnPoint.size()];
  if (!point) return;
  PoolManager::release(*enemy, *point);
  // Counted only after a release, so a pool with no free enemy does not use up a point's turn.
  ++lastNumberSpawn;
}

engine::Routine EnemySpawner::DisableAfterExit() {
  // Coming back during this wait still releases an enemy and does not cancel the deactivation.
  co_await engine::seconds(timeToDisable);
  object().setActive(false);
}
