// Trigger spawners: the pooled EnemySpawner, the template spawners and their cyclic cursors, and the
// trigger that starts the waves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/waves/activate_wave_spawner.h"
#include "game/enemies/waves/enemy_spawner.h"
#include "game/enemies/waves/pool_manager.h"
#include "game/enemies/waves/spawner_trigger.h"
#include "game/enemies/waves/wave_spawner.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Puts trigger volumes and their spawners through whole encounters and checks which enemy wakes,
// where and when. The fixture supplies three spawn points, a body tagged "Player" and an untagged
// stranger; a test adds its volume and spawner and steps a first frame. It then calls
// triggerEntered directly or, in one test, moves the player into a physics volume. Timed effects
// are bracketed by one check just before and one just after they are due. The tests also read
// WaveSpawner::EnemiesAlive, a static count that belongs to no single spawner.
class TriggerSpawnerTest : public gwtest::EngineTest {
 protected:
  // Both templates wrap detached objects, so spawned("ZombieA") does not find the template itself
  // and stays empty until a copy is released.
  TriggerSpawnerTest()
      : zombieA(SceneObject::createDetached("ZombieA")), zombieB(SceneObject::createDetached("ZombieB")) {
    engine::random::seed(11);
    for (int i = 0; i < 3; ++i) {
      SceneObject& point = SceneObject::create("SpawnPoint");
      // The points lie at z = 0, 5 and 10, so a position alone tells which point an enemy was
      // released at.
      point.transform().setPosition({0, 0, i * 5.0f});
      points.push_back(&point.transform());
    }
    player = &SceneObject::create("Player");
    player->setTag("Player");
    playerBody = &player->addComponent<engine::BoxCollider>();
    SceneObject& stranger = SceneObject::create("Stranger");
    strangerBody = &stranger.addComponent<engine::BoxCollider>();
  }

  // Objects named `name` in the scene, in scene order.
  std::vector<SceneObject*> spawned(const std::string& name) const {
    std::vector<SceneObject*> out;
    engine::visitActiveObjects([&](SceneObject& o) {
      if (o.name() == name) out.push_back(&o);
      // Returning false lets the visit go on, so that several objects with the same name are
      // collected instead of just the first.
      return false;
    });
    return out;
  }

  engine::Template zombieA, zombieB;
  std::vector<engine::Transform*> points;
  SceneObject* player = nullptr;
  engine::BoxCollider* playerBody = nullptr;
  engine::BoxCollider* strangerBody = nullptr;
};

TEST_F(TriggerSpawnerTest, PooledSpawnerReleasesOnEntryAndExitThenSwitchesItselfOff) {
  SceneObject& poolObject = SceneObject::create("PoolManager");
  PoolManager& pool = poolObject.addComponent<PoolManager>();
  pool.ZombiesPrefab = {&zombieA};
  pool.ZombiesToSpawn = 4;
  SceneObject& volume = SceneObject::create("EnemySpawner");
  EnemySpawner& spawner = volume.addComponent<EnemySpawner>();
  for (engine::Transform* p : points) spawner.spawnPoint.push_back(p);
  spawner.timeToDisable = 1.5f;
  // The spawner finds its pool, and the pool fills its list, while frames run. Without this frame
  // the trigger calls below would have no pooled enemies to release.
  frames(1);
  ASSERT_EQ(spawner._pool.get(), &pool);

  spawner.triggerEntered(*strangerBody);
  EXPECT_EQ(engine::log::count("Player Hit the trigger"), 0);
  spawner.triggerEntered(*playerBody);
  // Leaving releases an enemy just as entering does: two calls move the cursor from 0 to 2 and
  // wake enemies 0 and 1 at points 0 and 1, while enemy 2 stays asleep.
  spawner.triggerExited(*playerBody);
  EXPECT_EQ(engine::log::count("Player Hit the trigger"), 2);
  EXPECT_EQ(engine::log::count("objectActive"), 2);
  EXPECT_EQ(spawner.lastNumberSpawn, 2);
  EXPECT_EQ(pool.zombieList[0]->transform().position(), points[0]->position());
  EXPECT_EQ(pool.zombieList[1]->transform().position(), points[1]->position());
  EXPECT_FALSE(pool.zombieList[2]->activeSelf());
  // Pooled releases are not counted as a wave.
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 0);
  // The volume must outlast 1.4 s and be off by 1.6 s, which brackets the 1.5 s of timeToDisable.
  runFor(1.4f);
  EXPECT_TRUE(volume.activeSelf());
  runFor(0.2f);
  EXPECT_FALSE(volume.activeSelf());
}

TEST_F(TriggerSpawnerTest, PooledSpawnerWithAnExhaustedPoolKeepsItsCursor) {
  SceneObject& poolObject = SceneObject::create("PoolManager");
  PoolManager& pool = poolObject.addComponent<PoolManager>();
  pool.ZombiesPrefab = {&zombieA};
  pool.ZombiesToSpawn = 1;
  EnemySpawner& spawner = SceneObject::create("EnemySpawner").addComponent<EnemySpawner>();
  for (engine::Transform* p : points) spawner.spawnPoint.push_back(p);
  frames(1);
  spawner.triggerEntered(*playerBody);
  // The pool's single enemy is already in play, so this entry releases nothing. The cursor must
  // stay at 1, or a failed release would skip a spawn point.
  spawner.triggerEntered(*playerBody);
  EXPECT_EQ(spawner.lastNumberSpawn, 1);
  EXPECT_EQ(engine::log::count("objectActive"), 1);
}

TEST_F(TriggerSpawnerTest, SpawnerTriggerCyclesPointsAndTemplatesOnce) {
  SceneObject& volume = SceneObject::create("SpawnerTrigger");
  engine::BoxCollider& box = volume.addComponent<engine::BoxCollider>();
  box.isTrigger = true;
  SpawnerTrigger& trigger = volume.addComponent<SpawnerTrigger>();
  trigger.enemyPrefab = {&zombieA, &zombieB};
  for (engine::Transform* p : points) trigger.spawnPoint.push_back(p);
  // The player walks in with its body and its trigger sphere: the volume fires once.
  player->transform().setPosition({0, 0, -10});
  player->addComponent<engine::RigidBody>().isKinematic = true;
  player->addComponent<engine::SphereCollider>().isTrigger = true;
  frames(3);
  // The move from z = -10 to the origin takes both player colliders into the volume in one go, so
  // this passes only if the second contact starts no second series.
  player->transform().setPosition({0, 0, 0});
  runFor(0.05f);
  EXPECT_FALSE(box.enabled());
  runFor(0.85f);
  // By now 0.9 s have passed since the entry and nothing has woken yet; the next run brings the
  // total to 4.1 s, by which time four enemies are out.
  EXPECT_TRUE(spawned("ZombieA").empty());
  runFor(3.2f);

  // In the order they woke: points 0, 1, 2, 0 and templates A, B, A, B.
  std::vector<SceneObject*> all;
  engine::visitActiveObjects([&](SceneObject& o) {
    if (o.name() == "ZombieA" || o.name() == "ZombieB") all.push_back(&o);
    return false;
  });
  ASSERT_EQ(all.size(), 4u);
  const size_t pointOrder[] = {0, 1, 2, 0};
  // Points and templates wrap independently: the fourth enemy (i = 3) is back at point 0 but takes
  // template B, as 3 is odd.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i]->name(), i % 2 == 0 ? "ZombieA" : "ZombieB") << i;
    EXPECT_EQ(all[i]->transform().position(), points[pointOrder[i]]->position()) << i;
  }
  // The cursors keep the running total of 4 instead of a wrapped index, which would be 1 for three
  // points and 0 for two templates.
  EXPECT_EQ(trigger.lastNumberSpawn, 4);
  EXPECT_EQ(trigger.lastNumberPrefab, 4);
  // Unlike EnemySpawnByEnemy below, this trigger does not arm itself again, however long the wait.
  runFor(6);
  EXPECT_FALSE(box.enabled());
}

TEST_F(TriggerSpawnerTest, SpawnByEnemyReactsToItsTagAndRearmsAfterFiveSeconds) {
  SceneObject& volume = SceneObject::create("EnemySpawnByEnemy");
  engine::BoxCollider& box = volume.addComponent<engine::BoxCollider>();
  box.isTrigger = true;
  EnemySpawnByEnemy& trigger = volume.addComponent<EnemySpawnByEnemy>();
  trigger.enemyPrefab = {&zombieB};
  trigger.numOfenemy = 2;
  trigger.tagName = "Respawn";
  for (engine::Transform* p : points) trigger.spawnPoint.push_back(p);
  strangerBody->object().setTag("Respawn");
  frames(1);
  // With tagName set to "Respawn" the player is just another body, so the collider stays on until
  // the retagged stranger enters.
  trigger.triggerEntered(*playerBody);
  EXPECT_TRUE(box.enabled());
  trigger.triggerEntered(*strangerBody);
  EXPECT_FALSE(box.enabled());
  // Both enemies are out well before the volume is armed again: the collider is still off at 4.9 s
  // and back on at 5.1 s.
  runFor(4.9f);
  EXPECT_EQ(spawned("ZombieB").size(), 2u);
  EXPECT_FALSE(box.enabled());
  runFor(0.2f);
  EXPECT_TRUE(box.enabled());
}

TEST_F(TriggerSpawnerTest, ReachingTheWaveTriggerEnablesTheSpawnerAndRemovesTheTrigger) {
  SceneObject& master = SceneObject::create("GameMaster");
  WaveSpawner& waves = master.addComponent<WaveSpawner>();
  waves.setEnabled(false);
  // A stale count, left here on purpose: enabling the spawner has to bring it back to 0.
  WaveSpawner::EnemiesAlive = 4;
  SceneObject& volume = SceneObject::create("ActivateWaveSpawner");
  ActivateWaveSpawner& trigger = volume.addComponent<ActivateWaveSpawner>();
  frames(1);
  trigger.triggerEntered(*strangerBody);
  EXPECT_FALSE(waves.enabled());
  trigger.triggerEntered(*playerBody);
  EXPECT_TRUE(waves.enabled());
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 0);
  // The Ref turns false once its object is destroyed, so it can still be tested after the removal,
  // when the plain reference `volume` may no longer be used.
  engine::Ref<SceneObject> self = &volume;
  runFor(1.9f);
  EXPECT_TRUE(self);
  runFor(0.2f);
  EXPECT_FALSE(self);
}

}  // namespace
