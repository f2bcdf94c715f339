// Enemy movement and animation: chasing on the navigation mesh, the scripted pauses with their
// animations, the super jump and speed volumes, the material swap and the two simple movers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/type.h"
#include "engine/fx/material.h"
#include "engine/math/random.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_static.h"
#include "game/enemies/movement/enemy_entry_code.h"
#include "game/enemies/movement/enemy_speed_changer.h"
#include "game/enemies/movement/enemy_super_jump.h"
#include "game/enemies/movement/wander_ai.h"
#include "game/enemies/movement/waypoint.h"
#include "support/frame_steps.h"
#include "support/zombie_rig.h"

namespace {

// A volume the enemy walks into: a trigger box with a tag, out of the way of the chase.
engine::BoxCollider& volume(const char* name, const char* tag) {
  auto& o = engine::SceneObject::create(name);
  o.setTag(tag);
  // The chases run between x -12 and 12 at z 0 or above, so the enemy does not walk into the
  // volume by itself and the tests decide when it is entered.
  o.transform().setPosition({0, 0, -15});
  auto& box = o.addComponent<engine::BoxCollider>();
  box.isTrigger = true;
  return box;
}

// Gives the chase its two needs, walkable ground and an object tagged "Player" at x 12. Enemies
// come from spawn(), so a test can place several or set one up by hand.
class EnemyMovementTest : public FrameStepsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(buildWalkableGround());
    player = &engine::SceneObject::create("Player");
    player->setTag("Player");
    player->transform().setPosition({12, 0, 0});
  }

  // The frame after the build lets the enemy's components start, so a test receives an enemy that
  // is already running its per-frame code.
  zombierig::Parts spawn(engine::Vec3 at) {
    zombierig::Parts z = zombierig::build(*asset, hitSound, {.position = at, .withBehaviour = false});
    frames(1, kDt);
    return z;
  }

  std::unique_ptr<engine::AnimationControllerAsset> asset = zombierig::controller();
  engine::AudioClip hitSound;
  engine::SceneObject* player = nullptr;
};

TEST_F(EnemyMovementTest, AChasingEnemyRunsToThePlayer) {
  zombierig::Parts z = spawn({-12, 0, 0});
  EXPECT_TRUE(z.movement->movement);
  // The enemy starts 24 units away. Three seconds at 3.5 units a second cover 10.5, and asking for
  // just over 8 leaves room for getting up to speed.
  const float start = glm::distance(z.root->transform().position(), player->transform().position());
  advance(3);
  EXPECT_TRUE(z.anim->getBool("Run"));
  EXPECT_TRUE(z.nav->enabled());
  const float after = glm::distance(z.root->transform().position(), player->transform().position());
  EXPECT_LT(after, start - 8);  // 3.5 units a second
  // The destination follows the player every frame.
  player->transform().setPosition({0, 0, 12});
  frames(1, kDt);
  EXPECT_NEAR(glm::distance(z.nav->destination(), engine::Vec3{0, 0, 12}), 0, 0.5f);
}

TEST_F(EnemyMovementTest, AHeldEnemyStandsWithItsAgentOff) {
  zombierig::Parts z = spawn({-12, 0, 0});
  // The flag alone is enough: on its next frame the movement component stops the run animation and
  // turns the agent off.
  z.movement->movement = false;
  frames(1, kDt);
  EXPECT_FALSE(z.anim->getBool("Run"));
  EXPECT_FALSE(z.nav->enabled());
  const engine::Vec3 at = z.root->transform().position();
  advance(1);
  EXPECT_EQ(z.root->transform().position(), at);
}

TEST_F(EnemyMovementTest, ANavMeshDisableLastsOneFrameWhileChasing) {
  zombierig::Parts z = spawn({-12, 0, 0});
  z.movement->NavMeshDisable();
  EXPECT_FALSE(z.nav->enabled());
  // While the chase flag is on, the movement component switches the agent back on in its next
  // frame. A lasting stop therefore needs the flag or the component switched off.
  frames(1, kDt);
  EXPECT_TRUE(z.nav->enabled());
}

TEST_F(EnemyMovementTest, ScriptedPausesPlayTheirAnimationAndResume) {
  // The boolean holds and the enemy stands for the first time; the second is the further wait
  // until the obstacle is enabled again.
  struct Case {
    const char* name;
    const char* boolean;
    float first, second;
  };
  // A jump resumes the chase after 2 s and restores the obstacle at 3 s; an entry does so after 4
  // s and at 8 s.
  for (const Case& c : {Case{"jump", "jumping", 2, 1}, Case{"entry", "Entry", 4, 4}}) {
    SCOPED_TRACE(c.name);
    zombierig::Parts z = spawn({-12, 0, 0});
    if (std::string(c.name) == "jump") {
      // The two pauses are wired in opposite ways: for the jump the enemy's component receives the
      // volume, for the entry the volume's component receives the enemy's collider.
      z.root->getComponent<EnemyAnimation>()->triggerEntered(volume("JumpVolume", "jumpColider"));
    } else {
      auto& entry = engine::SceneObject::create("EntryVolume");
      entry.addComponent<EnemyEntryCode>().triggerEntered(*z.box);
    }
    EXPECT_TRUE(z.anim->getBool(c.boolean));
    EXPECT_FALSE(z.movement->movement);
    // The component is off as well as its flag, so its per-frame code cannot touch the agent
    // during the pause.
    EXPECT_FALSE(z.movement->enabled());
    EXPECT_FALSE(z.nav->enabled());
    EXPECT_FALSE(z.obstacle->enabled());
    const engine::Vec3 at = z.root->transform().position();
    // One frame short of the end, so that the next frame alone must bring the change; the second
    // wait is measured in the same way.
    advance(c.first - kDt);
    EXPECT_TRUE(z.anim->getBool(c.boolean));
    EXPECT_EQ(z.root->transform().position(), at);
    frames(1, kDt);
    EXPECT_FALSE(z.anim->getBool(c.boolean));
    EXPECT_TRUE(z.movement->movement);
    EXPECT_TRUE(z.movement->enabled());
    // Movement comes back first and the obstacle stays off for the whole second wait.
    EXPECT_FALSE(z.obstacle->enabled());
    advance(c.second - kDt);
    EXPECT_FALSE(z.obstacle->enabled());
    frames(1, kDt);
    EXPECT_TRUE(z.obstacle->enabled());
    EXPECT_TRUE(z.nav->enabled());
    // Removes this case's enemy before the next one is spawned at the same place.
    engine::destroy(*z.root);
    frames(1, kDt);
  }
}

TEST_F(EnemyMovementTest, AHeldEnemyDoesNotJump) {
  zombierig::Parts z = spawn({-12, 0, 0});
  // The jump is refused because of this flag, and the component itself stays enabled, unlike in a
  // real jump.
  z.movement->movement = false;  // attacking, for instance
  z.root->getComponent<EnemyAnimation>()->triggerEntered(volume("JumpVolume", "jumpColider"));
  EXPECT_FALSE(z.anim->getBool("jumping"));
  EXPECT_TRUE(z.movement->enabled());
}

TEST_F(EnemyMovementTest, OtherVolumesDoNotMakeTheEnemyJump) {
  zombierig::Parts z = spawn({-12, 0, 0});
  z.root->getComponent<EnemyAnimation>()->triggerEntered(volume("Volume", "Untagged"));
  EXPECT_FALSE(z.anim->getBool("jumping"));
  EXPECT_TRUE(z.movement->movement);
}

// Enemy b enters 1 s after a, so a is released at 4 s and b at 5 s, and their obstacles return at
// 8 s and 9 s. A timer or an enemy reference shared by the volume would mix up the two.
TEST_F(EnemyMovementTest, EveryEnemyEnteringTheEntryVolumeGetsItsOwnRoutine) {
  zombierig::Parts a = spawn({-12, 0, 0});
  zombierig::Parts b = spawn({-12, 0, 4});
  auto& entry = engine::SceneObject::create("EntryVolume").addComponent<EnemyEntryCode>();
  entry.triggerEntered(*a.box);
  advance(1);
  entry.triggerEntered(*b.box);
  advance(3);  // 4 s after a entered
  EXPECT_TRUE(a.movement->movement);
  EXPECT_FALSE(b.movement->movement);
  advance(1);
  EXPECT_TRUE(b.movement->movement);
  advance(3);  // 8 s after a
  EXPECT_TRUE(a.obstacle->enabled());
  EXPECT_FALSE(b.obstacle->enabled());
  advance(1);
  EXPECT_TRUE(b.obstacle->enabled());
}

TEST_F(EnemyMovementTest, SpeedVolumesAndTheSuperJumpsEvents) {
  zombierig::Parts z = spawn({-12, 0, 0});
  // The helper returns the collider, and its object() leads back to the volume that receives the
  // component under test.
  engine::BoxCollider& jumpVolume = volume("SuperJump", "Untagged");
  auto& superJump = jumpVolume.object().addComponent<enemySuperJump>();
  auto& changer = volume("Speed", "Untagged").object().addComponent<EnemySpeedChanger>();
  EXPECT_EQ(changer.speed, 3.5f);

  // The super jump raises the agent's speed to 30 and leaves it there; nothing lowers it until a
  // speed volume or the second jump event does.
  superJump.triggerEntered(*z.box);
  EXPECT_TRUE(z.anim->getBool("superJump"));
  EXPECT_EQ(z.nav->speed, 30);
  // The speed volume brings it back to its own speed; the jump's events set 3.
  changer.triggerEntered(*z.box);
  EXPECT_EQ(z.nav->speed, 3.5f);
  // The event methods are called by name, so renaming one breaks this call at run time, not at
  // compile time. The assertion catches that.
  ASSERT_TRUE(engine::invokeMethod(*z.movement, "superjumpStop"));
  EXPECT_FALSE(z.anim->getBool("superJump"));
  ASSERT_TRUE(engine::invokeMethod(*z.movement, "superjumpStop2"));
  EXPECT_EQ(z.nav->speed, 3);

  // Only enemies count.
  z.root->setTag("Untagged");
  superJump.triggerEntered(*z.box);
  EXPECT_EQ(z.nav->speed, 3);
}

TEST_F(EnemyMovementTest, TheBodySwapsBetweenItsDefaultAndElectricMaterials) {
  engine::Material normal, electric;
  // Built directly and not through spawn(), because the materials have to be in place before the
  // first frame runs.
  zombierig::Parts z = zombierig::build(*asset, hitSound, {.withBehaviour = false});
  auto* swap = z.root->getComponent<changeMaterial>();
  // The order matters: index 0 is the default material and index 1 the electric one.
  swap->materials = {&normal, &electric};
  // Starting with the electric material shows whether the first activation restores the default,
  // which it must not do yet.
  z.renderer->material = &electric;
  frames(1, kDt);
  // The first activation came before the first frame found the renderer: nothing changed.
  EXPECT_EQ(swap->rend.get(), z.renderer);
  EXPECT_EQ(z.renderer->material, &electric);
  EXPECT_EQ(z.movement->changeMaterial.get(), swap);

  swap->materialDefault();
  EXPECT_EQ(z.renderer->material, &normal);
  swap->materialElectric();
  EXPECT_EQ(z.renderer->material, &electric);
  z.anim->setBool("Electro", true);
  // This event both clears the boolean and restores the default material. The electric one is put
  // back before the next event, so each restore is proved separately.
  ASSERT_TRUE(engine::invokeMethod(*z.movement, "ElectroStop"));
  EXPECT_FALSE(z.anim->getBool("Electro"));
  EXPECT_EQ(z.renderer->material, &normal);
  swap->materialElectric();
  ASSERT_TRUE(engine::invokeMethod(*z.movement, "ElectroStop2"));
  EXPECT_EQ(z.renderer->material, &normal);
  // Every later activation restores the default.
  swap->materialElectric();
  // By now the renderer is known, so switching the object off and on does restore the default.
  z.root->setActive(false);
  z.root->setActive(true);
  EXPECT_EQ(z.renderer->material, &normal);
}

// These movers change their transform directly and need neither the walkable ground nor a player.
class SimpleMoverTest : public FrameStepsTest {};

// The target is 200 units off, well beyond the distance covered here, so no arrival disturbs the
// measured steps.
TEST_F(SimpleMoverTest, AWaypointGlidesFastForEightSecondsThenSlowly) {
  auto& a = engine::SceneObject::create("A");
  a.transform().setPosition({200, 0, 0});
  auto& mover = engine::SceneObject::create("Helicopter");
  auto& waypoint = mover.addComponent<Waypoint>();
  waypoint.waypoints = {&a};
  frames(1, kDt);
  EXPECT_EQ(waypoint.speed, 11);
  EXPECT_NEAR(mover.transform().position().x, 11 * kDt, 1e-4f);
  // Completes 160 frames of 0.55 units each, which makes 88.
  advance(8 - kDt);
  EXPECT_EQ(waypoint.speed, 11);
  EXPECT_NEAR(mover.transform().position().x, 88, 0.01f);
  // The routine runs after the movement within a frame, so the 161st step still adds 0.55 and only
  // the following one is 0.047.
  frames(1, kDt);  // 8 s: this frame still moves fast, then the routine slows it down
  EXPECT_EQ(waypoint.speed, 0.94f);
  const float x = mover.transform().position().x;
  EXPECT_NEAR(x, 88.55f, 0.01f);
  frames(1, kDt);
  EXPECT_NEAR(mover.transform().position().x - x, 0.94f * kDt, 1e-4f);
}

TEST_F(SimpleMoverTest, ASingleWaypointIsChosenAgainAndKept) {
  auto& only = engine::SceneObject::create("Only");
  only.transform().setPosition({2, 0, 0});
  auto& mover = engine::SceneObject::create("Helicopter");
  auto& waypoint = mover.addComponent<Waypoint>();
  waypoint.waypoints = {&only};
  // The 2 units take four frames at 0.55 each, so for nearly all of this time the mover has
  // arrived and keeps choosing. The exact position below shows that the last step does not
  // overshoot.
  advance(2);
  EXPECT_EQ(waypoint.current, 0);
  EXPECT_EQ(mover.transform().position(), (engine::Vec3{2, 0, 0}));
}

TEST_F(SimpleMoverTest, OnArrivalAWaypointPicksAnyOfItsWaypoints) {
  // A fixed seed makes the choices the same on every run.
  engine::random::seed(7);
  std::vector<engine::Ref<engine::SceneObject>> points;
  for (int i = 0; i < 3; ++i) {
    auto& p = engine::SceneObject::create("P");
    // The points lie at x 0, 3 and 6, so even the longest trip takes about eleven frames and 200
    // frames hold many arrivals.
    p.transform().setPosition({static_cast<float>(i) * 3, 0, 0});
    points.emplace_back(p);
  }
  auto& mover = engine::SceneObject::create("Helicopter");
  auto& waypoint = mover.addComponent<Waypoint>();
  waypoint.waypoints = points;
  std::vector<int> visited(3, 0);
  for (int i = 0; i < 200; ++i) {
    frames(1, kDt);
    // Counts the frames on which each index is the current target, not the arrivals; a count of 0
    // means the point was never chosen.
    ++visited[static_cast<size_t>(waypoint.current)];
  }
  for (int v : visited) EXPECT_GT(v, 0);
}

TEST_F(SimpleMoverTest, AWandererMovesOnlyAsItsFlagsSay) {
  engine::random::seed(3);
  auto& walker = engine::SceneObject::create("Walker");
  auto& wander = walker.addComponent<WanderAI>();
  int walked = 0, turned = 0, cycles = 0;
  bool wasWandering = false;
  for (int i = 0; i < 600; ++i) {  // 30 s: several cycles
    // Position, angle and flags are taken before the frame, because the frame moves the walker by
    // the flags it finds and its routine may change them afterwards.
    const engine::Vec3 at = walker.transform().position();
    const float yaw = walker.transform().eulerAngles().y;
    const bool walking = wander.isWalking;
    const bool turning = wander.isRotatingLeft || wander.isRotatingRight;
    const engine::Vec3 forward = walker.transform().forward();
    frames(1, kDt);
    const engine::Vec3 step = walker.transform().position() - at;
    if (walking) {
      ++walked;
      // At 3 units a second a frame's step is 0.15 along the forward direction held before the
      // frame.
      EXPECT_NEAR(glm::distance(step, forward * 3.0f * kDt), 0, 1e-4f);
    }
    if (turning) {
      ++turned;
      const float turn = engine::normalizeAngle(walker.transform().eulerAngles().y - yaw);
      // A left turn of 5 degrees comes out as 355 after normalising, so the smaller of the angle
      // and its complement measures both directions.
      EXPECT_NEAR(std::min(turn, 360 - turn), 100 * kDt, 1e-2f);
    }
    if (!walking && !turning) {
      EXPECT_EQ(walker.transform().position(), at);
    }
    // A cycle is counted when isWandering goes from true to false between two frames.
    if (wasWandering && !wander.isWandering) ++cycles;
    wasWandering = wander.isWandering;
  }
  EXPECT_GT(walked, 0);
  EXPECT_GT(turned, 0);
  EXPECT_GE(cycles, 2);
}

TEST_F(SimpleMoverTest, AWandererThatDrawsNoTurnWalksPausesAndStartsOver) {
  // A seed whose first cycle draws direction 0 (the third of the cycle's five draws).
  uint64_t seed = 1;
  // Tries seeds in turn, repeating the cycle's first draws with the same ranges in the same order.
  // The first two are thrown away; the third is the direction. If WanderAI changes its draws, this
  // search must change with it.
  for (;; ++seed) {
    engine::random::seed(seed);
    engine::random::rangeInclusive(1, 2);
    engine::random::rangeInclusive(1, 3);
    if (engine::random::rangeInclusive(0, 2) == 0) break;
  }
  // The search has used up numbers, so the generator is seeded again and the walker receives the
  // very sequence that was tested.
  engine::random::seed(seed);
  auto& walker = engine::SceneObject::create("Walker");
  auto& wander = walker.addComponent<WanderAI>();
  // The first frame starts the cycle, which the loop below depends on: it ends as soon as
  // isWandering is false.
  frames(1, kDt);
  ASSERT_TRUE(wander.isWandering);
  bool walked = false;
  const float yaw = walker.transform().eulerAngles().y;
  // At most 3 s of waiting, 4 s of walking and 3 s of pause.
  for (int i = 0; i < 200 && wander.isWandering; ++i) {
    frames(1, kDt);
    walked = walked || wander.isWalking;
    EXPECT_FALSE(wander.isRotatingLeft || wander.isRotatingRight);
  }
  EXPECT_TRUE(walked);
  // Tells a finished cycle from a loop that merely ran out of its 200 frames, which are 10 s.
  EXPECT_FALSE(wander.isWandering);
  EXPECT_NEAR(walker.transform().eulerAngles().y, yaw, 1e-3f);
  frames(1, kDt);
  EXPECT_TRUE(wander.isWandering);  // the next cycle
}

}  // namespace
