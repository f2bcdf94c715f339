/*
 * Turns a tagged object entering a trigger volume into numOfenemy independent spawn routines. Both
 * components run the same two function templates, which read and advance cursors stored on the
 * component, so a later batch carries on the cycle where the previous one stopped. The box
 * collider found on the first frame acts as the arming switch: it goes off once the routines are
 * started, and EnemySpawnByEnemy adds one more routine to turn it on again.
 */
#include "game/enemies/waves/spawner_trigger.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(SpawnerTrigger) {
  t.field("enemyPrefab", &SpawnerTrigger::enemyPrefab);
  t.field("spawnPoint", &SpawnerTrigger::spawnPoint);
  t.field("numOfenemy", &SpawnerTrigger::numOfenemy);
  t.field("boxCollider", &SpawnerTrigger::boxCollider);
  t.field("lastNumberSpawn", &SpawnerTrigger::lastNumberSpawn);
  t.field("lastNumberPrefab", &SpawnerTrigger::lastNumberPrefab);
}

GW_DEFINE_TYPE(EnemySpawnByEnemy) {
  t.field("enemyPrefab", &EnemySpawnByEnemy::enemyPrefab);
  t.field("spawnPoint", &EnemySpawnByEnemy::spawnPoint);
  t.field("numOfenemy", &EnemySpawnByEnemy::numOfenemy);
  t.field("tagName", &EnemySpawnByEnemy::tagName);
  t.field("boxCollider", &EnemySpawnByEnemy::boxCollider);
  t.field("lastNumberSpawn", &EnemySpawnByEnemy::lastNumberSpawn);
  t.field("lastNumberPrefab", &EnemySpawnByEnemy::lastNumberPrefab);
}

namespace {

// Waits 1 to 4 whole seconds, then spawns the next template at the next point. The cursors advance
// when the routine wakes, so routines waking in the same frame take consecutive points and templates.
template <class Spawner>
engine::Routine spawnAfterRandomDelay(Spawner& spawner) {
  co_await engine::seconds(static_cast<float>(engine::random::rangeInclusive(1, 4)));
  // Both lists must be non-empty, because their sizes are the divisors of the modulo operations
  // below.
  if (spawner.spawnPoint.empty() || spawner.enemyPrefab.empty()) co_return;
  // With 3 points and 2 templates, cursor values 0, 1, 2, 3 pick points 0, 1, 2, 0 and templates
  // 0, 1, 0, 1.
  const auto& point = spawner.spawnPoint[static_cast<size_t>(spawner.lastNumberSpawn) % spawner.spawnPoint.size()];
  engine::Template* prefab =
      spawner.enemyPrefab[static_cast<size_t>(spawner.lastNumberPrefab) % spawner.enemyPrefab.size()];
  // Advances before the null check below, so an unset entry uses up one spawn but does not hold
  // the cycle there.
  ++spawner.lastNumberSpawn;
  ++spawner.lastNumberPrefab;
  if (point && prefab) engine::instantiate(*prefab, point->position(), point->rotation());
}

template <class Spawner>
void startSpawns(Spawner& spawner) {
  for (int i = 0; i < spawner.numOfenemy; ++i) spawner.startRoutine(spawnAfterRandomDelay(spawner));
  if (spawner.boxCollider) spawner.boxCollider->setEnabled(false);
}

}  // namespace

void SpawnerTrigger::firstFrame() { boxCollider = getComponent<engine::BoxCollider>(); }

void SpawnerTrigger::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  startSpawns(*this);
}

void EnemySpawnByEnemy::firstFrame() { boxCollider = getComponent<engine::BoxCollider>(); }

void EnemySpawnByEnemy::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag(tagName)) return;
  startSpawns(*this);
  startRoutine(Rearm());
}

engine::Routine EnemySpawnByEnemy::Rearm() {
  // Longer than the 4 s maximum spawn delay, so the batch's waits are due before the volume can
  // react again.
  co_await engine::seconds(5);
  if (boxCollider) boxCollider->setEnabled(true);
}
