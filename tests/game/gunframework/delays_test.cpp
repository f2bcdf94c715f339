// Wind-up effects on the special guns' models, the practice target, and the bow's arrow in flight.
#include <gtest/gtest.h>

#include <string>

#include "engine/fx/line_renderer.h"
#include "engine/physics/rigid_body.h"
#include "game/gunframework/arrow_shot.h"
#include "game/gunframework/delayed_weapon.h"
#include "gun_rig.h"

namespace {

// Checks two things that depend on a gun's timing: models that wind up before a shot, and an arrow
// that needs time to reach a practice target. The first part sends a wind-up time straight into
// the listener's event and compares the effects on that model with a table. The second part
// damages a target by hand, then shoots it with a bow that fires on release. There the rig
// supplies the player, the target and the pools, and the bow must be defined before the player is
// spawned with it.
struct Delay {
  const char* what;
  float windUp;  // the gun's fireDelay
  float t;       // the controller's wind-up timer
  float spin;    // minigun degrees per second
  float draw;    // bow draw, 0 .. 1
};

class WindUpEffects : public GunRig, public ::testing::WithParamInterface<Delay> {};

TEST_P(WindUpEffects, TheMinigunSpinsAndTheBowDrawsInProportion) {
  GunObject g;
  g.fireDelay = GetParam().windUp;
  auto& model = engine::SceneObject::create("Model");
  auto& listener = model.addComponent<GunHandlerListener>();
  listener.Initialize(&g);
  auto& minigun = model.addComponent<MinigunDelay>();
  auto& barrel = engine::SceneObject::create("Barrel", &model);
  minigun.minigunBarrel = &barrel.transform();
  auto& bow = model.addComponent<BowAndArrowDelay>();
  bow.lr = &model.addComponent<engine::LineRenderer>();
  auto& top = engine::SceneObject::create("Top", &model);
  top.transform().setLocalPosition({0, 0.3f, 0});
  auto& nock = engine::SceneObject::create("Nock", &model);
  nock.transform().setLocalPosition({0, 0, 0.05f});
  auto& bottom = engine::SceneObject::create("Bottom", &model);
  bottom.transform().setLocalPosition({0, -0.3f, 0});
  bow.TopStringPoint = &top.transform();
  bow.StringPullBack = &nock.transform();
  bow.BottomStringPoint = &bottom.transform();
  bow.zWhenPulled = 0.45f;
  frames(1, kDt);
  // The timer is fed in by hand, so no gun controller is needed. Both effects follow t / fireDelay
  // held to 0 .. 1: 0.4 / 0.8 gives half, so 45 of the full 90 degrees per second and a draw of
  // 0.5, while 2 / 0.8 counts as 1.
  listener.onDelay.invoke(GetParam().t);
  EXPECT_FLOAT_EQ(minigun.speed, GetParam().spin);
  EXPECT_FLOAT_EQ(bow.percent, GetParam().draw);
  frames(2, kDt);
  // The nock slides from its resting z towards zWhenPulled, so half a draw puts it at 0.05 + 0.4 *
  // 0.5 = 0.25.
  EXPECT_NEAR(nock.transform().localPosition().z, 0.05f + (0.45f - 0.05f) * GetParam().draw, 1e-5);
  // Two frames at full speed turn the barrel 90 * 2 * 0.02 = 3.6 degrees. The angle is taken from
  // the unturned rotation, so the frame before the event must not have turned it.
  EXPECT_NEAR(engine::angleDegrees(barrel.transform().localRotation(), engine::Quat{1, 0, 0, 0}),
              GetParam().spin * 2 * kDt, 1e-2);
  ASSERT_EQ(bow.lr->positionCount(), 3);
  EXPECT_EQ(bow.lr->getPosition(1), nock.transform().position()) << "the string runs through the nocking point";
}

// With noWindUp the fireDelay is 0, which leaves no proportion to take, and both effects are
// expected to stay at rest.
INSTANTIATE_TEST_SUITE_P(Table, WindUpEffects,
                         testing::Values(Delay{"atRest", 0.8f, 0, 0, 0}, Delay{"halfway", 0.8f, 0.4f, 45, 0.5f},
                                         Delay{"full", 0.8f, 0.8f, 90, 1}, Delay{"beyond", 0.8f, 2, 90, 1},
                                         Delay{"noWindUp", 0, 0.4f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

class Target : public GunRig {
 protected:
  // A bow shooting arrows without gravity, each hurting through an impact.
  GunObject& bow() {
    auto root = engine::SceneObject::createDetached("Arrow");
    root->addComponent<ArrowShot>();
    root->addComponent<engine::RigidBody>().useGravity = false;
    root->addComponent<engine::SphereCollider>().radius = 0.08f;
    // The rig owns the template through a pointer, so the address stored in rigidbodyBullet stays
    // valid when the list grows.
    engine::Template& arrow = *templates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
    GunObject& g = gun("Bow");
    g.shootType = GunObject::GunType::rigidbody;
    g.rigidbodyBullet = &arrow;
    g.impactEffect = &impactTemplate();
    g.bulletDamage = 60;
    g.initialForce = 20;
    g.fireWhenPressedUp = true;
    return g;
  }
  void loose() {
    runFor(0.5f, kDt);
    holdFire(true);
    frames(2, kDt);
    holdFire(false);
    frames(2, kDt);  // it shoots as the trigger comes up
  }
};

TEST_F(Target, LeansBackWithTheDamageTakenThenTipsOverAndGetsBackUp) {
  TargetDamageable& t = target(5);
  frames(1, kDt);
  t.Damage(30);
  EXPECT_FLOAT_EQ(t.hurt, 0.15f);
  frames(10, kDt);
  EXPECT_LT(t.hurt, 0.15f) << "it swings upright again";
  t.Damage(30);
  // The lean follows all the health lost, half of its share of the maximum: 30 of 100 gave 0.15
  // and 60 of 100 gives 0.3, whatever was left of the first swing.
  EXPECT_FLOAT_EQ(t.hurt, 0.3f);
  EXPECT_TRUE(t.Damage(40));
  EXPECT_TRUE(t.dead);
  EXPECT_FLOAT_EQ(t.hurt, 1);
  runFor(1.9f, kDt);
  EXPECT_TRUE(t.dead) << "down for BackUpTime";
  EXPECT_FLOAT_EQ(t.hurt, 1);
  runFor(0.2f, kDt);
  EXPECT_FALSE(t.dead);
  EXPECT_EQ(t.health, 100) << "back up at full health";
}

TEST_F(Target, ABodyWithNoMaximumHealthTakesHitsButNeverDies) {
  TargetDamageable& t = target(5, 0);
  int hits = 0;
  t.AddCallOnDamage([&] { ++hits; });
  frames(1, kDt);
  // The maximum is 0, so even 1000 damage must not report a kill, yet the callback still counts
  // the hit.
  EXPECT_FALSE(t.Damage(1000));
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(t.dead);
}

TEST_F(Target, TheBowsArrowFliesAndReportsItsImpactAlongItsFlightIntoTheTarget) {
  GunObject& g = bow();
  TargetDamageable& t = target(6);
  // With the face turned by 30 degrees, an impact aligned to the surface would miss the direction
  // checked below by that angle, so the two cases can be told apart.
  t.transform().setEulerAngles({0, 30, 0});  // its face turned away from the arrow's flight
  // Eye height 0.9 puts the muzzle at 0.7, and without gravity the arrow stays level, inside the
  // body box that spans 0.5 to 1.3 and below the head.
  spawn({&g}, 0, 0.9f);
  loose();
  ASSERT_TRUE(runUntil([&] { return t.health < t.maxHealth; }, 2)) << "the arrow hits the body";
  EXPECT_FLOAT_EQ(t.health, 40) << "through its impact, without a head bonus";
  ASSERT_EQ(handler(0).BulletPool()->size(), 1u);
  PooledObject* shot = handler(0).BulletPool()->objects()[0].get();
  EXPECT_TRUE(shot->isInPool()) << "the arrow goes back to its pool";
  PooledObject* impact = handler(0).ImpactPool()->objects()[0].get();
  EXPECT_NEAR(glm::dot(impact->transform().forward(), {0, 0, -1}), 1, 1e-3)
      << "the impact faces back along the arrow's flight";
  EXPECT_EQ(ui->hitmarkerImage->color, engine::colors::white);
}

TEST_F(Target, AnArrowInFlightWhenTheGunControllerIsRemovedHitsWithoutAnImpact) {
  GunObject& g = bow();
  TargetDamageable& t = target(6);
  spawn({&g}, 0, 0.9f);
  loose();
  engine::destroy(*controller);
  PooledObject* arrow = handler(0).BulletPool()->objects()[0].get();
  ASSERT_TRUE(runUntil([&] { return arrow->isInPool(); }, 2)) << "the arrow still stops at the target";
  // This bow hurts through its impact, so an arrow that stops without one leaves the health
  // untouched.
  EXPECT_EQ(t.health, t.maxHealth);
}

}  // namespace
