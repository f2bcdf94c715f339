// The allied gunner: its choice of target, homing bullets and the laser, its walk to the post and its
// poses, disarming at death, and the volume that sends an AI-driven ally on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "game/ally/activate_swat_player.h"
#include "game/ally/bullet.h"
#include "game/ally/npc_follow.h"
#include "game/ally/swat_death.h"
#include "game/ally/turret.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/movement/stop_enemy_ai.h"
#include "game/player/player_health.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// Fifty frames make one second, which the laser test counts on.
constexpr float kDt = 1.0f / 50.0f;

// One parameter for each flag the tests read back, and a single layer with one state and no
// transitions, so a pose shows up as a flag and not as a change of state.
std::unique_ptr<engine::AnimationControllerAsset> poses() {
  auto asset = std::make_unique<engine::AnimationControllerAsset>();
  for (const char* name : {"Walk", "shoot", "idle"}) {
    engine::AnimationParameter p;
    p.name = name;
    asset->parameters.push_back(p);
  }
  engine::AnimationLayer layer;
  layer.states.push_back(engine::AnimationState{});
  layer.states.back().name = "Idle";
  asset->layers.push_back(layer);
  return asset;
}

// The gunner at the origin facing +z, with its upper body, muzzle and bullet template.
class AllyTest : public gwtest::EngineTest {
 protected:
  // The turret gets its upper body, muzzle and bullet by pointer here, before the first frame
  // runs. The fixture keeps owning the template and the controller asset.
  AllyTest() : bulletTemplate(SceneObject::createDetached("SwatBullet")), controller(poses()) {
    bulletTemplate.root().addComponent<Bullet>();
    swat = &SceneObject::create("SWAT");
    anim = &swat->addComponent<engine::AnimationController>();
    anim->setController(controller.get());
    swat->addComponent<engine::AudioSource>();
    follow = &swat->addComponent<NPCFollow>();
    turret = &swat->addComponent<Turret>();
    SceneObject& upper = SceneObject::create("UpperBody", swat);
    SceneObject& muzzle = SceneObject::create("FirePoint", &upper);
    muzzle.transform().setLocalPosition({0, 1.4f, 0.6f});
    turret->partToRotate = &upper.transform();
    turret->firePoint = &muzzle.transform();
    turret->bulletPrefab = &bulletTemplate;
  }

  // Every enemy starts at 100 health, so a test reads the damage as the difference: 95 means one
  // bullet.
  EnemyHealth& enemyAt(Vec3 position, const std::string& name = "Zombie") {
    SceneObject& zombie = SceneObject::create(name);
    zombie.setTag("Enemy");
    zombie.transform().setPosition(position);
    zombie.addComponent<engine::BoxCollider>();
    auto& health = zombie.addComponent<EnemyHealth>();
    health.health = 100;
    return health;
  }
  // Counts the live Bullet components. The one on the detached template is not among them, or the
  // count could never be 0.
  int bulletsInFlight() const { return static_cast<int>(engine::findObjectsOfType<Bullet>().size()); }

  engine::Template bulletTemplate;
  std::unique_ptr<engine::AnimationControllerAsset> controller;
  SceneObject* swat = nullptr;
  engine::AnimationController* anim = nullptr;
  NPCFollow* follow = nullptr;
  Turret* turret = nullptr;
};

// All rows run against the same turret, so each must leave the scene without enemies. Distance
// alone counts, not direction: the enemy at -15 stands behind the gunner and is still chosen.
TEST_F(AllyTest, TheTargetIsTheNearestEnemyWithinFifteenUnits) {
  const struct {
    const char* what;
    std::vector<Vec3> enemies;
    int target;  // index of the enemy chosen, -1 for none
  } cases[] = {
      {"the nearer of 10 and 12", {{0, 0, 12}, {0, 0, 10}}, 1},
      {"one at 16 is never a target", {{16, 0, 0}}, -1},
      {"15 is still in range", {{0, 0, -15}}, 0},
      {"a tie keeps the first found", {{10, 0, 0}, {-10, 0, 0}}, 0},
      {"none at all", {}, -1},
  };
  for (const auto& c : cases) {
    std::vector<EnemyHealth*> enemies;
    for (size_t i = 0; i < c.enemies.size(); ++i)
      enemies.push_back(&enemyAt(c.enemies[i], "Zombie" + std::to_string(i)));
    // Asks for the choice with no delay, so a row does not wait for the turret's own next one.
    turret->invoke("UpdateTarget", 0);
    frames(2, kDt);
    if (c.target < 0) {
      EXPECT_FALSE(turret->target) << c.what;
    } else {
      EXPECT_EQ(turret->target.get(), &enemies[static_cast<size_t>(c.target)]->transform()) << c.what;
      EXPECT_EQ(turret->targetEnemy.get(), enemies[static_cast<size_t>(c.target)]) << c.what;
    }
    // Without this the enemy at 10 from the first row would still be in range in the second, which
    // expects no target.
    for (EnemyHealth* e : enemies) engine::destroy(e->object());
    frames(1, kDt);
  }
}

// With 5 damage a shot the health tells how many have landed: 95 after the first, 85 after the
// third.
TEST_F(AllyTest, BulletsComeAtOnceThenOneASecondAndTheGunnerStopsWalkingToShoot) {
  EnemyHealth& zombie = enemyAt({0, 0, 10});
  frames(1, kDt);
  EXPECT_EQ(bulletsInFlight(), 1) << "the first shot comes on the first frame with a target";
  EXPECT_TRUE(turret->shoot);
  EXPECT_FALSE(follow->enabled());
  // Long enough for the first bullet to cover the 10 units and vanish, and too short for the
  // second shot, due at 1 s.
  runFor(0.5f, kDt);
  EXPECT_EQ(bulletsInFlight(), 0);
  EXPECT_FLOAT_EQ(zombie.Health(), 95);
  EXPECT_TRUE(anim->getBool("shoot")) << "between shots, too";
  EXPECT_FALSE(anim->getBool("Walk"));
  // Brings the clock to about 2.5 s, between the third shot and the fourth.
  runFor(2.0f, kDt);
  EXPECT_FLOAT_EQ(zombie.Health(), 85) << "shots at 0, 1 and 2 s";
  // The upper body turned to face the target about the vertical axis only.
  EXPECT_NEAR(turret->partToRotate->eulerAngles().x, 0, 1e-3);
  // The target walks out of range: the walk resumes at the next choice.
  zombie.transform().setPosition({0, 0, 30});
  // The target is chosen again at intervals and not on each frame, so the test allows 30 frames
  // for the loss to be noticed.
  runFor(0.6f, kDt);
  EXPECT_FALSE(turret->target);
  EXPECT_TRUE(follow->enabled());
}

// Both enemies stand 60 units off, beyond the turret's 15, so the one bullet in the scene is the
// one made by hand. Beside is half a unit from Far and would show the damage if the bullet flew on
// or looked for another target.
TEST_F(AllyTest, ABulletWhoseTargetIsDestroyedInFlightGoesWithoutDamage) {
  EnemyHealth& far = enemyAt({0, 0, 60}, "Far");
  EnemyHealth& beside = enemyAt({0.5f, 0, 60}, "Beside");
  frames(1, kDt);
  SceneObject& bullet = engine::instantiate(bulletTemplate, {0, 1, 0}, {});
  bullet.getComponent<Bullet>()->Seek(far.transform());
  // The bullet must still be in flight here, or its absence further down would prove nothing about
  // losing the target.
  frames(3, kDt);
  EXPECT_NE(engine::findObject("SwatBullet"), nullptr);
  engine::destroy(far.object());
  frames(2, kDt);
  EXPECT_EQ(engine::findObject("SwatBullet"), nullptr);
  EXPECT_FLOAT_EQ(beside.Health(), 100);
}

// Near is 1.5 units from the target, inside the radius of 2, and Far is 5 units away. The target
// itself also loses only 5: the hit and the explosion do not add up.
TEST_F(AllyTest, ABulletWithAnExplosionRadiusHurtsEveryEnemyWithinIt) {
  // The target is within the turret's range, and its own shots would blur the count.
  turret->setEnabled(false);
  EnemyHealth& target = enemyAt({0, 0, 10}, "Target");
  EnemyHealth& near = enemyAt({1.5f, 0, 10}, "Near");
  EnemyHealth& far = enemyAt({5, 0, 10}, "Far");
  frames(1, kDt);
  SceneObject& bullet = engine::instantiate(bulletTemplate, {0, 0, 0}, {});
  // Set on this copy before its first frame, so the template keeps its own radius.
  bullet.getComponent<Bullet>()->explosionRadius = 2;
  bullet.getComponent<Bullet>()->Seek(target.transform());
  runFor(0.5f, kDt);
  EXPECT_FLOAT_EQ(target.Health(), 95);
  EXPECT_FLOAT_EQ(near.Health(), 95);
  EXPECT_FLOAT_EQ(far.Health(), 100);
}

// The damage is scaled by the frame time: 30 per second times 1/50 s is 0.6 a frame, and 50 frames
// take 30 off the 100. The tolerance covers the rounding of that sum.
TEST_F(AllyTest, TheLaserDealsItsDamageOverTimeAndGoesOffWithoutATarget) {
  turret->useLaser = true;
  auto& beam = swat->addComponent<engine::LineRenderer>();
  // Starts switched off, so that finding it on later is the turret's doing.
  beam.setEnabled(false);
  turret->lineRenderer = &beam;
  EnemyHealth& zombie = enemyAt({0, 0, 8});
  frames(50, kDt);  // one second, the target chosen on the first frame
  EXPECT_NEAR(zombie.Health(), 100 - 30, 0.01f) << "30 per second, spread over the frames";
  EXPECT_EQ(bulletsInFlight(), 0);
  EXPECT_TRUE(beam.enabled());
  // Checked with ASSERT because the next line reads the second point, the end of the beam at the
  // target.
  ASSERT_EQ(beam.positionCount(), 2);
  EXPECT_EQ(beam.getPosition(1), zombie.transform().position());
  zombie.transform().setPosition({0, 0, 40});
  runFor(0.6f, kDt);
  EXPECT_FALSE(beam.enabled());
}

TEST_F(AllyTest, AtZeroHealthTheGunnerIsDisarmed) {
  auto& health = swat->addComponent<PlayerHealth>();
  health.currentHealth = 20;
  swat->addComponent<SwatDeath>();
  // Switched off so that the last check shows death turning the animation back on while it turns
  // the turret off.
  anim->setEnabled(false);
  frames(2, kDt);
  EXPECT_TRUE(turret->enabled());
  // Takes the health from 20 to exactly 0, the edge at which the gunner must count as dead.
  health.TakeDamage(20);
  frames(1, kDt);
  EXPECT_FALSE(turret->enabled());
  EXPECT_TRUE(anim->enabled());
}

// The trigger methods are called directly, so no physics step is involved. They set the flags and
// the agent at once, while the animation parameters follow on the next frame.
TEST_F(AllyTest, AtItsPostTheGunnerStandsIdleAndLeavingItWalksOn) {
  SceneObject& post = SceneObject::create("Post");
  post.setTag("SwatPosition");
  auto& postCollider = post.addComponent<engine::BoxCollider>();
  auto& agent = swat->addComponent<engine::NavAgent>();
  follow->created();  // finds the agent and the post, as when the gunner is placed after them
  EXPECT_EQ(follow->SwatPosition.get(), &post);
  EXPECT_EQ(follow->nav.get(), &agent);
  // A collider that is not the post's must leave the gunner walking.
  auto& stranger = SceneObject::create("Stranger").addComponent<engine::BoxCollider>();
  follow->triggerEntered(stranger);
  EXPECT_FALSE(follow->idle);
  follow->triggerEntered(postCollider);
  EXPECT_TRUE(follow->idle);
  EXPECT_FALSE(agent.enabled());
  frames(1, kDt);
  EXPECT_TRUE(anim->getBool("idle"));
  follow->triggerExited(postCollider);
  EXPECT_TRUE(agent.enabled());
  EXPECT_TRUE(follow->Walk);
  EXPECT_FALSE(follow->idle);
  frames(1, kDt);
  EXPECT_TRUE(anim->getBool("Walk"));
  EXPECT_FALSE(anim->getBool("idle"));
  // Of several flags the last one applied wins: idle over shoot over Walk.
  follow->shoot = follow->idle = true;
  // Walk is still true from leaving the post, so all three flags are up in this frame and only
  // idle reaches the animation.
  frames(1, kDt);
  EXPECT_TRUE(anim->getBool("idle"));
  EXPECT_FALSE(anim->getBool("shoot"));
  EXPECT_FALSE(anim->getBool("Walk"));
}

// The two objects that enter differ only in name, and only the one called Player sets the flag on
// the linked ally.
TEST_F(AllyTest, ThePlayerReachingTheVolumeSendsTheAiAllyToItsSecondDestination) {
  SceneObject& player = SceneObject::create("Player");
  auto& body = player.addComponent<engine::BoxCollider>();
  SceneObject& rifleman = SceneObject::create("Rifleman");
  auto& ai = rifleman.addComponent<StopEnemyAI>();
  auto& volume = SceneObject::create("Volume").addComponent<ActivateSwatPlayer>();
  volume.swatrifleDestination = &rifleman;
  frames(1, kDt);
  volume.triggerEntered(SceneObject::create("Other").addComponent<engine::BoxCollider>());
  EXPECT_FALSE(ai.updateDestination);
  volume.triggerEntered(body);
  EXPECT_TRUE(ai.updateDestination);
}

}  // namespace
