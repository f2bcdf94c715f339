// What shots leave in the world: damage through body and head zones, impacts that stick and hurt,
// ring-of-rays explosions that cover shields against, pools that grow to their cap and then reuse the
// oldest object, and tracers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigid_body.h"
#include "game/gunframework/destructible_object.h"
#include "game/gunframework/explosion_damage.h"
#include "game/gunframework/pooled_object.h"
#include "game/gunframework/shot_helper.h"
#include "game/gunframework/shot_trail_helper.h"
#include "gun_rig.h"

namespace {

// Fires guns and places impacts, blasts and tracers in a small physics scene, then checks health,
// pool contents and object lifetimes. Some tests go through the whole path from held trigger to
// damage, while others take an object from a pool or build it by hand and call Simulate()
// themselves. Physics results and destroyed objects are read after at least one frame, and
// templates have to outlive the guns and pools that point to them.
class Shots : public GunRig {};

struct ZoneHit {
  const char* what;
  float eye;      // height of the view: 0.9 the body, 1.5 the head
  bool impact;    // the gun leaves an impact that hurts on its own
  float removed;  // health one shot removes
};

class ZoneDamage : public Shots, public ::testing::WithParamInterface<ZoneHit> {};

TEST_P(ZoneDamage, OneShotRemovesTheZonesShareOfTheDamage) {
  GunObject& pistol = gun("Pistol");
  pistol.bulletDamage = 10;
  pistol.headshotMult = 1.25f;
  // Without this assignment the gun keeps no impact template, and the rows without an impact
  // measure the bullet alone.
  if (GetParam().impact) pistol.impactEffect = &impactTemplate();
  TargetDamageable& t = target(6);
  spawn({&pistol}, 0, GetParam().eye);
  runFor(0.5f, kDt);
  holdFire(true);
  // Fire is held for a single frame so that one shot leaves the gun; a second would double the
  // health removed.
  frames(1, kDt);
  holdFire(false);
  EXPECT_FLOAT_EQ(t.maxHealth - t.health, GetParam().removed);
  EXPECT_EQ(ui->hitmarkerImage->color, engine::colors::white);
}

// A head hit takes 10 * 1.25 = 12.5. The impact then adds a plain 10, which makes 22.5 and not the
// 25 that a second bonus would give.
INSTANTIATE_TEST_SUITE_P(Table, ZoneDamage,
                         testing::Values(ZoneHit{"body", 0.9f, false, 10}, ZoneHit{"head", 1.5f, false, 12.5f},
                                         // the impact adds its own damage, without the head bonus
                                         ZoneHit{"bodyAndImpact", 0.9f, true, 20},
                                         ZoneHit{"headAndImpact", 1.5f, true, 22.5f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Shots, ADeadBodyIsNotHurtAgainAndAnImpactOnAWallSticksWithoutDamage) {
  engine::Template& impact = impactTemplate();
  TargetDamageable& t = target(5);
  auto& wall = engine::SceneObject::create("Wall");
  wall.transform().setPosition({3, 1, 5});
  wall.addComponent<engine::BoxCollider>().size = {1, 2, 0.2f};
  frames(1, kDt);
  // The pool is made straight from the template's PooledObject, so no gun or player is needed
  // here.
  ObjectPool pool(*impact.root().getComponent<PooledObject>());
  auto place = [&](engine::Vec3 at) {
    auto* d = dynamic_cast<DamageObject*>(pool.get());
    d->SetDamage(100);
    d->transform().setPositionAndRotation(at, engine::lookRotation({0, 0, -1}));
    // The object has just been moved within this frame. Without the sync the physics query in
    // Simulate() could still see the old placement.
    engine::physics::syncTransforms();
    return d;
  };
  DamageObject* onBody = place({0, 0.9f, 4.9f});
  // Simulate() reports its outcome as a number: 1 here, where the hit kills, -1 when nothing was
  // hurt, and 0 in the blast tests below, where the target is hurt but survives.
  EXPECT_EQ(onBody->Simulate(), 1);
  EXPECT_TRUE(t.dead);
  EXPECT_EQ(place({0, 0.9f, 4.9f})->Simulate(), -1) << "a dead body takes no more damage";
  // The wall is 0.2 thick around z = 5, so 4.9 puts the impact exactly on its front face.
  DamageObject* onWall = place({3, 1, 4.9f});
  EXPECT_EQ(onWall->Simulate(), -1);
  ASSERT_TRUE(onWall->parentAdjuster);
  // The impact is not parented to the wall directly: an anchor transform sits between them, and
  // the anchor is the wall's child.
  EXPECT_EQ(onWall->transform().parent(), onWall->parentAdjuster.get());
  EXPECT_EQ(onWall->parentAdjuster->parent(), &wall.transform()) << "the impact follows what it hit";
  onWall->Pool();
  frames(1, kDt);
  EXPECT_FALSE(onWall->parentAdjuster) << "going back to the pool removes the anchor";
  EXPECT_TRUE(onWall->isInPool());
}

// One placement of target and cover around a blast, with the value Simulate() must return for it.
struct Blast {
  const char* what;
  float distance;  // from the explosion to the target
  bool cover;      // a wall halfway between
  int rings;
  int result;
};

class ExplosionReach : public Shots, public ::testing::WithParamInterface<Blast> {};

TEST_P(ExplosionReach, RaysDamageWhatTheyReachFirst) {
  TargetDamageable& t = target(GetParam().distance);
  // The target's origin is at its feet, so lowering it by 0.9 brings the middle of the body level
  // with the blast at the origin.
  t.transform().setPosition({0, -0.9f, GetParam().distance});  // the body's centre at the blast's height
  if (GetParam().cover) {
    auto& wall = engine::SceneObject::create("Cover");
    wall.transform().setPosition({0, 0, GetParam().distance / 2});
    wall.addComponent<engine::BoxCollider>().size = {3, 3, 0.2f};
  }
  auto& crate = engine::SceneObject::create("Crate");
  crate.transform().setPosition({0, 0, -2});
  crate.addComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  auto& body = crate.addComponent<engine::RigidBody>();
  // Without gravity, a change in the crate's position can come from the blast alone.
  body.useGravity = false;
  auto& blast = engine::SceneObject::create("Blast");
  auto& explosion = blast.addComponent<ExplosionDamage>();
  explosion.damageLayer = engine::LayerMask::of(kZoneLayer);
  explosion.damage = 30;
  explosion.ringCount = GetParam().rings;
  // The blast faces straight up, as it would after hitting a floor; the rings of rays are laid out
  // from this orientation.
  blast.transform().setRotation(engine::lookRotation({0, 1, 0}, {0, 0, 1}));
  frames(1, kDt);
  EXPECT_EQ(explosion.Simulate(), GetParam().result);
  const float taken = t.maxHealth - t.health;
  if (GetParam().result < 0) {
    EXPECT_EQ(taken, 0);
  } else {
    EXPECT_GT(taken, 0);
    // Damage 30 makes 10 a ray, so the total depends on how many rays land but has to be a
    // multiple of 10.
    EXPECT_EQ(static_cast<int>(taken) % 10, 0) << "each ray deals a third of the damage: " << taken;
  }
  if (GetParam().rings > 0) {
    // The push acts on the rigid body, so the crate's position is read after another frame has
    // stepped the physics.
    frames(1, kDt);
    EXPECT_LT(crate.transform().position().z, -2) << "rays push the bodies they reach";
  }
}

// Together with the crate, the rows bracket the reach: 1.5 is hit and 4 is not. The same 1.5 gives
// -1 once a wall stands halfway, and with no rings there are no rays at all.
INSTANTIATE_TEST_SUITE_P(Table, ExplosionReach,
                         testing::Values(Blast{"inTheOpen", 1.5f, false, 4, 0}, Blast{"behindCover", 1.5f, true, 4, -1},
                                         Blast{"outOfReach", 4, false, 4, -1}, Blast{"noRings", 1.5f, false, 0, -1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Shots, APoolGrowsToItsCapThenReusesTheObjectTakenLongestAgo) {
  engine::Template& impact = impactTemplate(2);
  ObjectPool pool(*impact.root().getComponent<PooledObject>());
  PooledObject* a = pool.get();
  PooledObject* b = pool.get();
  EXPECT_NE(a, b) << "an object in use is never handed out again below the cap";
  EXPECT_EQ(pool.size(), 2u);
  // With a cap of 2 and both objects in use, the pool takes back the first one instead of
  // returning null. Callers must therefore expect an old impact to be moved elsewhere.
  EXPECT_EQ(pool.get(), a) << "at the cap the oldest comes back";
  EXPECT_EQ(pool.size(), 2u);
  b->Pool();
  EXPECT_EQ(pool.get(), b) << "a free object is taken before any in use";
  EXPECT_FALSE(b->isInPool());
  engine::destroy(a->object());
  // The destroyed object is gone after this frame. The pool then counts one object, below its cap
  // of 2, so the next get() builds a new one even though b is still in use.
  frames(1, kDt);
  PooledObject* c = pool.get();
  EXPECT_NE(c, nullptr);
  EXPECT_NE(c, b) << "a destroyed object is forgotten and the pool grows again";
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_EQ(c->object().name(), "Impact");
  EXPECT_EQ(c->transform().parent()->object().name(), "Impact-Pool");
}

TEST_F(Shots, AnObjectInUseReturnsToItsPoolAfterItsTime) {
  engine::Template& impact = impactTemplate();
  ObjectPool pool(*impact.root().getComponent<PooledObject>());
  PooledObject* a = pool.get();
  runFor(9.9f, kDt);
  EXPECT_FALSE(a->isInPool());
  // The two runs add up to 10.1 s, which brackets a lifetime of about 10 s. The object is switched
  // off and kept, not destroyed.
  runFor(0.2f, kDt);
  EXPECT_TRUE(a->isInPool());
  EXPECT_FALSE(a->object().activeSelf());
}

TEST_F(Shots, GunsWithTheSameImpactShareOnePoolAndAGunWithoutOneLeavesNoImpact) {
  engine::Template& impact = impactTemplate();
  GunObject& pistol = gun("Pistol");
  GunObject& rifle = gun("Rifle");
  GunObject& bare = gun("Bare");
  pistol.impactEffect = rifle.impactEffect = &impact;
  spawn({&pistol, &rifle, &bare});
  // Pools are shared by template and not by gun: two guns with the same impact make one entry, and
  // the gun without an impact adds none.
  EXPECT_EQ(helper->impactPools.size(), 1u);
  EXPECT_EQ(handler(0).ImpactPool(), handler(1).ImpactPool());
  EXPECT_EQ(handler(2).ImpactPool(), nullptr);
  // The current gun is set by hand, so CreateImpact() works for the bare gun without going through
  // a weapon switch.
  controller->gunHandler = &handler(2);
  controller->CreateImpact({0, 0, 5}, {0, 0, -1});
  // The shared pool creates objects on demand, so a size of 0 proves that no impact was taken from
  // it on behalf of another gun.
  EXPECT_EQ(handler(0).ImpactPool()->size(), 0u);
}

TEST_F(Shots, ATracerRunsFromTheMuzzleToTheHitAtFiftyUnitsASecond) {
  GunObject& pistol = gun("Pistol");
  spawn({&pistol});
  ShotTrailHelper* trail = helper->getAvailableTrail();
  trail->Initialize(std::array{engine::Vec3{0, 1, 0}, engine::Vec3{0, 1, 10}});
  EXPECT_TRUE(trail->render->enabled());
  EXPECT_EQ(trail->render->startColor, (engine::Color{1, 0.9f, 0.5f, 1})) << "the look of the arms' line";
  // Five frames are 0.1 s, so at 50 units a second the line's start has covered 5 of the 10 units.
  // Five more bring it to the end, where the tracer switches off its line and returns to the pool.
  frames(5, kDt);
  EXPECT_NEAR(trail->render->getPosition(0).z, 5, 1e-3);
  EXPECT_FALSE(trail->isInPool());
  frames(5, kDt);
  EXPECT_TRUE(trail->isInPool());
  EXPECT_FALSE(trail->render->enabled());
  ShotTrailHelper* atMuzzle = helper->getAvailableTrail();
  EXPECT_EQ(atMuzzle, trail) << "the finished tracer is reused";
  // A path of zero length has no travel time to divide by, so it is tested apart from the normal
  // run.
  atMuzzle->Initialize(std::array{engine::Vec3{0, 1, 0}, engine::Vec3{0, 1, 0}});
  frames(1, kDt);
  EXPECT_TRUE(atMuzzle->isInPool()) << "a tracer whose ends coincide disappears on its first update";
}

TEST_F(Shots, ADestructiblePropBreaksIntoItsBrokenVersionAtNoHealth) {
  auto broken = engine::SceneObject::createDetached("Broken");
  // The prop keeps just a pointer to its broken version, so the fixture's list owns the template
  // and keeps it alive.
  engine::Template& brokenTemplate = *templates.emplace_back(std::make_unique<engine::Template>(std::move(broken)));
  auto& crate = engine::SceneObject::create("Crate");
  crate.transform().setPosition({1, 0, 4});
  auto& prop = crate.addComponent<DestructibleObject>();
  prop.health = 50;
  prop.destroyedObject = &brokenTemplate;
  frames(1, kDt);
  EXPECT_EQ(prop.Health(), 50);
  Idamageble& target = prop;
  target.TakeDamage(30);
  frames(1, kDt);
  EXPECT_TRUE(engine::findObject("Crate"));
  EXPECT_FALSE(engine::findObject("Broken"));
  // The first hit left 50 - 30 = 20, so this one brings health to exactly 0, which already counts
  // as broken.
  target.TakeDamage(20);
  frames(1, kDt);
  EXPECT_FALSE(engine::findObject("Crate"));
  engine::SceneObject* pieces = engine::findObject("Broken");
  ASSERT_TRUE(pieces);
  // The pieces take over the crate's position, so the swap happens in place.
  EXPECT_EQ(pieces->transform().position(), (engine::Vec3{1, 0, 4}));
}

TEST_F(Shots, AGrenadeThatHitsAWallExplodesAndHurtsATargetBesideIt) {
  auto root = engine::SceneObject::createDetached("Grenade");
  root->addComponent<ShotHelper>();
  // With gravity off the grenade flies level and meets the wall at the height it was fired from.
  root->addComponent<engine::RigidBody>().useGravity = false;
  root->addComponent<engine::SphereCollider>().radius = 0.05f;
  engine::Template& grenade = *templates.emplace_back(std::make_unique<engine::Template>(std::move(root)));
  auto blastRoot = engine::SceneObject::createDetached("Blast");
  auto& blast = blastRoot->addComponent<ExplosionDamage>();
  blast.damageLayer = engine::LayerMask::of(kZoneLayer);
  engine::Template& explosion = *templates.emplace_back(std::make_unique<engine::Template>(std::move(blastRoot)));
  GunObject& launcher = gun("Launcher");
  launcher.shootType = GunObject::GunType::rigidbody;
  launcher.rigidbodyBullet = &grenade;
  // The blast is given to the gun as its impact effect, the same slot that holds a bullet's mark
  // on other guns.
  launcher.impactEffect = &explosion;
  // The damage is set on the gun and not on the blast; 30 gives rays of 10, which the check on the
  // health lost relies on.
  launcher.bulletDamage = 30;
  launcher.initialForce = 15;
  auto& wall = engine::SceneObject::create("Wall");
  wall.transform().setPosition({0.2f, 0.7f, 4});
  wall.addComponent<engine::BoxCollider>().size = {1.2f, 3, 0.2f};
  TargetDamageable& t = target(3.2f, 100, 1.6f);
  spawn({&launcher}, 0, 0.9f);
  runFor(0.5f, kDt);
  holdFire(true);
  frames(1, kDt);
  holdFire(false);
  // The flight takes an unknown number of frames, so the test waits for the damage itself and
  // gives up after 2 s.
  ASSERT_TRUE(runUntil([&] { return t.health < t.maxHealth; }, 2)) << "the blast reaches the target";
  EXPECT_EQ(static_cast<int>(t.maxHealth - t.health) % 10, 0) << "in rays of a third of the damage each";
  EXPECT_EQ(ui->hitmarkerImage->color, engine::colors::white);
}

TEST_F(Shots, TheShippedGrenadeLauncherHandedOutByAPickupBlastsATarget) {
  std::vector<std::string> errors;
  // This launcher comes from the game's content, so a change to that asset can fail the test
  // without any code being touched. A missing asset, or one of another type, gives null and stops
  // the test here.
  auto* launcher = dynamic_cast<GunObject*>(engine::content().findAsset("M_GrenadeLauncher", errors));
  ASSERT_TRUE(launcher);
  auto& wall = engine::SceneObject::create("Wall");
  wall.transform().setPosition({0.2f, 0.7f, 4});
  wall.addComponent<engine::BoxCollider>().size = {1.2f, 3, 0.2f};
  TargetDamageable& t = target(3.2f, 1000, 1.6f);
  // The player starts with no gun in hand, so the launcher has to arrive through the pickup call.
  spawn({}, -1, 0.9f);
  launcher->AddTempGunToPlayer();
  // The new gun takes time to come up. Firing before the status is ready would not test the shot.
  ASSERT_TRUE(runUntil([&] { return controller->status == GunController::GunControlStatus::ready; }, 2));
  ASSERT_TRUE(handler(0).bulletSpawn) << "the model brings its muzzle";
  holdFire(true);
  frames(1, kDt);
  holdFire(false);
  ASSERT_TRUE(runUntil([&] { return t.health < t.maxHealth; }, 2)) << "the blast reaches the target";
  // One shot empties the clip, so the launcher asset is expected to hold a single round.
  EXPECT_EQ(handler(0).ammoInClip, 0);
}

}  // namespace
