// Enemy blows on the player: the hit box, the special-attack capsule and the melee attack's events,
// with the HUD images they flash and the camera shake they start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/attacks/enemy_attack.h"
#include "game/enemies/attacks/enemy_collider_attack.h"
#include "game/enemies/attacks/enemy_special_attack_image.h"
#include "game/enemies/movement/enemy_movement.h"
#include "game/player/camera_controller.h"
#include "game/player/player_health.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Positions among the HUD canvas's children, where the attacks find the images they show.
constexpr size_t kSpecialImage = 13;
constexpr size_t kDamageImage = 14;

// A player with health 100 standing at the origin, its camera rig, and the HUD with all its children.
class EnemyBlowTest : public gwtest::EngineTest {
 protected:
  // The HUD gets 29 hidden children, so both image indices exist and an active one can only have
  // been shown by a blow. The player stands at the origin with a capsule 1.8 high, which volumes
  // created at the origin overlap from the start.
  EnemyBlowTest() {
    hud = &SceneObject::create("Hud Canvas");
    for (int i = 0; i < 29; ++i) SceneObject::create("Hud child", hud).setActive(false);
    player = &SceneObject::create("Player");
    player->setTag("Player");
    health = &player->addComponent<PlayerHealth>();
    // Set explicitly, because hits() counts the health lost from 100.
    health->currentHealth = 100;
    auto& body = player->addComponent<engine::CapsuleCollider>();
    body.height = 1.8f;
    body.radius = 0.4f;
    camera = &SceneObject::create("CameraHolder", player).addComponent<CameraController>();
  }

  bool hudChildActive(size_t index) const { return hud->child(index)->activeSelf(); }
  // Turns lost health into a number of blows, given the damage of one: at health 90 and damage 5
  // it is 2. The division drops remainders, so the damage passed in must be the one the attack
  // really deals.
  int hits(int damage) const { return (100 - health->currentHealth) / damage; }

  SceneObject* hud = nullptr;
  SceneObject* player = nullptr;
  PlayerHealth* health = nullptr;
  CameraController* camera = nullptr;
};

// A volume standing over the player touches it at once and again each time it re-arms.
struct RearmCase {
  // Chooses the volume to build and names it in failure messages. "hit box" gives the box, and any
  // other text gives the capsule.
  std::string volume;
  size_t image;
  // (seconds since the first touch, touches counted by then)
  std::vector<std::pair<float, int>> timeline;
};

class RearmTest : public EnemyBlowTest, public ::testing::WithParamInterface<RearmCase> {};

// The volume never moves, so each further hit must come from its collider being switched on again
// while the player is still inside. Both attacks keep their default damage, which is the 5 used in
// the counts.
TEST_P(RearmTest, VolumeOverThePlayerHitsAgainWhenItRearms) {
  const RearmCase& c = GetParam();
  SceneObject& volume = SceneObject::create("Volume");
  volume.addComponent<engine::RigidBody>().isKinematic = true;  // an enemy's body
  if (c.volume == "hit box") {
    auto& box = volume.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 3, 2};
    volume.addComponent<EnemyColliderAttack>();
  } else {
    auto& capsule = volume.addComponent<engine::CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.radius = 1;
    capsule.height = 3;
    volume.addComponent<EnemySpecialAttackImage>();
  }
  // Long enough for the first physics step to report the touch, and far too short for a second
  // one.
  runFor(0.1f);
  ASSERT_EQ(hits(5), 1);
  EXPECT_TRUE(hudChildActive(c.image));
  EXPECT_TRUE(camera->canShake);
  float elapsed = 0.1f;
  for (const auto& [at, touches] : c.timeline) {
    // The timeline holds times since the start, not intervals, so only the difference is run: from
    // 0.1 to 2.9 this is 2.8 seconds. The entries must therefore be in ascending order.
    runFor(at - elapsed);
    elapsed = at;
    EXPECT_EQ(hits(5), touches) << c.volume << " at " << at << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, RearmTest,
    ::testing::Values(RearmCase{"hit box", kDamageImage, {{2.9f, 1}, {3.2f, 2}, {6.0f, 2}, {6.3f, 3}}},
                      RearmCase{"special capsule", kSpecialImage, {{4.0f, 1}, {4.3f, 2}, {8.1f, 2}, {8.5f, 3}}}));

TEST_F(EnemyBlowTest, HitBoxDealsItsDamageAndFlashesTheDamageImageForTwoSeconds) {
  SceneObject& arm = SceneObject::create("ArmHitBox");
  arm.addComponent<engine::RigidBody>().isKinematic = true;
  auto& box = arm.addComponent<engine::BoxCollider>();
  box.isTrigger = true;
  auto& attack = arm.addComponent<EnemyColliderAttack>();
  // Differs from the default of 5, so a health of 93 shows that the field is used.
  attack.damage = 7;
  // The rig's trigger sphere touches the hit box in the same step as its body: still one blow.
  player->addComponent<engine::SphereCollider>().isTrigger = true;
  runFor(0.03f);  // the first physics step
  EXPECT_EQ(health->currentHealth, 93);
  EXPECT_EQ(engine::log::count("health gai "), 1);
  // The box goes off with the blow, which is what keeps the sphere's touch from counting as a
  // second one.
  EXPECT_FALSE(box.enabled());
  EXPECT_EQ(attack.player.get(), player);
  // Brings the time to about 1.98 seconds, just before the image is due to vanish. The next run
  // passes two seconds.
  runFor(1.95f);
  EXPECT_TRUE(hudChildActive(kDamageImage));
  runFor(0.1f);
  EXPECT_FALSE(hudChildActive(kDamageImage));
}

// No rigid body is added and the touches are delivered by hand, so the times depend on the frames
// run here and not on when physics notices a contact.
TEST_F(EnemyBlowTest, SpecialCapsuleStaysArmedForATenthOfASecond) {
  SceneObject& slam = SceneObject::create("SlamCapsule");
  auto& capsule = slam.addComponent<engine::CapsuleCollider>();
  capsule.isTrigger = true;
  auto& attack = slam.addComponent<EnemySpecialAttackImage>();
  engine::CapsuleCollider& touching = *player->getComponent<engine::CapsuleCollider>();

  // First touch at 0 s, a second one at 0.05 s: both count.
  constexpr float kStep = 0.01f;
  attack.triggerEntered(touching);
  // The stronger shake is set by the touch itself. The checks at the end find 0.2 for both values,
  // which shows that they are changed again later.
  EXPECT_FLOAT_EQ(camera->shakePower, 0.6f);
  EXPECT_FLOAT_EQ(camera->shakeDuration, 0.5f);
  frames(5, kStep);
  attack.triggerEntered(touching);
  // Two touches of 5 each. Unlike the hit box, the capsule does not disarm on the first one.
  EXPECT_EQ(health->currentHealth, 90);
  // Disarmed from 0.1 s to 4.1 s: (frames of 0.01 s run, armed afterwards)
  const std::vector<std::pair<int, bool>> armed = {{4, true}, {2, false}, {398, false}, {2, true}};
  // The counts add to the five frames already run: 9 frames (0.09 s) armed, 11 (0.11 s) disarmed,
  // 409 (4.09 s) still disarmed and 411 (4.11 s) armed again. Each change of state is thus caught
  // within two frames.
  for (const auto& [count, expected] : armed) {
    frames(count, kStep);
    EXPECT_EQ(capsule.enabled(), expected) << "at " << rt.clock().time << " s";
  }
  // The special image goes after 2 s and leaves the shake at its milder setting.
  EXPECT_FALSE(hudChildActive(kSpecialImage));
  EXPECT_FLOAT_EQ(camera->shakePower, 0.2f);
  EXPECT_FLOAT_EQ(camera->shakeDuration, 0.2f);
}

TEST_F(EnemyBlowTest, VolumesIgnoreFiguresWithoutHealth) {
  SceneObject& crate = SceneObject::create("Crate");
  // Carries the player's tag but no PlayerHealth, so the tag alone must not be enough for a blow.
  crate.setTag("Player");
  auto& crateBody = crate.addComponent<engine::BoxCollider>();
  SceneObject& arm = SceneObject::create("ArmHitBox");
  auto& hitBox = arm.addComponent<EnemyColliderAttack>();
  SceneObject& slam = SceneObject::create("SlamCapsule");
  auto& capsule = slam.addComponent<EnemySpecialAttackImage>();
  frames(1);
  hitBox.triggerEntered(crateBody);
  capsule.triggerEntered(crateBody);
  // The real player is in the scene too, so a blow wrongly passed on to it would show here.
  EXPECT_EQ(health->currentHealth, 100);
  EXPECT_EQ(engine::log::count("health gai "), 0);
  EXPECT_FALSE(hudChildActive(kDamageImage));
  EXPECT_FALSE(hudChildActive(kSpecialImage));
}

// The melee attack: an enemy with a movement component, a navigation agent and an animation
// controller that has the attack parameters.
class MeleeAttackTest : public EnemyBlowTest {
 protected:
  // The parameters are filled in before the controller is assigned, and the attack and movement
  // components come after the agent and the animation controller they work with. The single frame
  // lets them all start before a test delivers an event.
  MeleeAttackTest() {
    for (const char* name : {"Run", "EnemyAttack", "EnemyAttack2", "FastRun", "PlayerDead"}) {
      engine::AnimationParameter p;
      p.name = name;
      controller.parameters.push_back(p);
    }
    controller.layers.emplace_back().states.emplace_back().name = "Idle";
    zombie = &SceneObject::create("Zombie");
    // Ten units away, so physics reports no contact of its own and the range events are just those
    // the tests call.
    zombie->transform().setPosition({10, 0, 0});
    zombie->addComponent<engine::AnimationController>().controller = &controller;
    agent = &zombie->addComponent<engine::NavAgent>();
    movement = &zombie->addComponent<EnemyMovement>();
    attack = &zombie->addComponent<EnemyAttack>();
    anim = zombie->getComponent<engine::AnimationController>();
    frames(1);
  }

  // Runs the blow by name, as an animation event would. ASSERT needs a void function, and a
  // failure here ends this helper but not the calling test.
  void blow() { ASSERT_TRUE(engine::invokeMethod(*attack, "ZombieAttack")); }
  engine::Collider& playerBody() { return *player->getComponent<engine::CapsuleCollider>(); }

  engine::AnimationControllerAsset controller;
  SceneObject* zombie = nullptr;
  engine::NavAgent* agent = nullptr;
  EnemyMovement* movement = nullptr;
  EnemyAttack* attack = nullptr;
  engine::AnimationController* anim = nullptr;
};

TEST_F(MeleeAttackTest, EachBlowHidesItsImageTwoSecondsLater) {
  blow();
  runFor(1.0f);
  blow();
  // Two blows of 10 each.
  EXPECT_EQ(health->currentHealth, 80);
  EXPECT_EQ(engine::log::count("health gai "), 2);
  EXPECT_TRUE(camera->canShake);
  // Now at 1.9 seconds, before the first routine ends.
  runFor(0.9f);
  EXPECT_TRUE(hudChildActive(kDamageImage));
  // The first blow's routine hides the image at 2 s, only 1 s after the second blow.
  runFor(0.2f);
  EXPECT_FALSE(hudChildActive(kDamageImage));
}

TEST_F(MeleeAttackTest, PlainAttackEventHurtsOnlyALivingPlayer) {
  // One blow's worth of health, so the first call kills and the other two must not push it below
  // zero. This event also differs from ZombieAttack in that it logs nothing and shows no image.
  health->currentHealth = 10;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine::invokeMethod(*attack, "Attack"));
  EXPECT_EQ(health->currentHealth, 0);
  EXPECT_EQ(engine::log::count("health gai "), 0);
  EXPECT_FALSE(hudChildActive(kDamageImage));
}

struct RangeCase {
  bool fastRun;
  const char* attackParameter;
  // Whether the agent is already off when the trigger call returns, or only after the movement
  // component's next frame.
  bool agentStoppedAtOnce;
};

class EnteringRangeTest : public MeleeAttackTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(EnteringRangeTest, EnteringRangeStopsTheChaseAndStartsTheAttack) {
  const RangeCase& c = GetParam();
  movement->fastRun = c.fastRun;
  // Switched on by hand, so that finding it off afterwards proves the attack cleared it.
  if (c.fastRun) anim->setBool("FastRun", true);
  attack->triggerEntered(playerBody());
  EXPECT_FALSE(movement->movement);
  EXPECT_FALSE(movement->fastRun);
  EXPECT_FALSE(anim->getBool("FastRun"));
  EXPECT_TRUE(anim->getBool(c.attackParameter));
  // Compares "agent is off" with the expectation. A running enemy stops inside the call, while a
  // walking one still has its agent on at this point.
  EXPECT_EQ(!agent->enabled(), c.agentStoppedAtOnce);
  // Either way the movement component keeps the agent off from its next frame.
  frames(1);
  EXPECT_FALSE(agent->enabled());
  EXPECT_FALSE(anim->getBool("Run"));
}

// Both attack parameters are checked whichever one was started, so leaving cannot end one attack
// and leave the other on.
TEST_P(EnteringRangeTest, LeavingTheRangeEndsTheAttack) {
  const RangeCase& c = GetParam();
  movement->fastRun = c.fastRun;
  attack->triggerEntered(playerBody());
  frames(1);
  attack->triggerExited(playerBody());
  EXPECT_FALSE(anim->getBool(c.attackParameter));
  EXPECT_FALSE(anim->getBool("EnemyAttack"));
  EXPECT_FALSE(anim->getBool("EnemyAttack2"));
}

// A walking enemy uses the first attack and a fast runner the second.
INSTANTIATE_TEST_SUITE_P(FastRun, EnteringRangeTest,
                         ::testing::Values(RangeCase{false, "EnemyAttack", false},
                                           RangeCase{true, "EnemyAttack2", true}));

TEST_F(MeleeAttackTest, ChaseResumesTwoSecondsAfterThePlayerLeaves) {
  attack->triggerEntered(playerBody());
  frames(1);
  attack->triggerExited(playerBody());
  // The agent comes back at once, but the movement flag follows after two seconds: still off at
  // 1.9 and on at 2.1.
  EXPECT_TRUE(agent->enabled());
  runFor(1.9f);
  EXPECT_FALSE(movement->movement);
  runFor(0.2f);
  EXPECT_TRUE(movement->movement);
}

// The object is tagged like the player but is not the player, so entering the range must neither
// stop the chase nor start an attack.
TEST_F(MeleeAttackTest, OtherObjectsInRangeChangeNothing) {
  SceneObject& other = SceneObject::create("Ally");
  other.setTag("Player");
  attack->triggerEntered(other.addComponent<engine::BoxCollider>());
  EXPECT_TRUE(movement->movement);
  EXPECT_FALSE(anim->getBool("EnemyAttack"));
}

TEST_F(MeleeAttackTest, ADeadPlayerStopsTheEnemyAndARevivedOneIsChasedAgain) {
  // The enemy is in the middle of an attack when the player dies, so the check that "EnemyAttack"
  // is off tests a real change.
  attack->triggerEntered(playerBody());
  health->TakeDamage(100);
  frames(1);
  EXPECT_TRUE(anim->getBool("PlayerDead"));
  EXPECT_FALSE(anim->getBool("EnemyAttack"));
  EXPECT_FALSE(anim->getBool("Run"));
  EXPECT_FALSE(movement->enabled());
  EXPECT_FALSE(agent->enabled());
  attack->triggerExited(playerBody());
  // Leaving the range normally resumes the chase after two seconds. Three seconds pass that point
  // and show that a dead player's exit does not wake the enemy.
  runFor(3);
  EXPECT_FALSE(agent->enabled());
  EXPECT_FALSE(movement->enabled());

  // Health was 0, so this gives 100 again. Nothing else is called: the enemy has to notice the
  // change by itself.
  health->currentHealth += 100;  // a second chance
  // By the end of two frames the whole recovery must be complete: the movement component is on,
  // the agent is on and the run animation is playing.
  frames(2);
  EXPECT_FALSE(anim->getBool("PlayerDead"));
  EXPECT_TRUE(movement->enabled());
  EXPECT_TRUE(movement->movement);
  EXPECT_TRUE(anim->getBool("Run"));
  EXPECT_TRUE(agent->enabled());
}

}  // namespace
