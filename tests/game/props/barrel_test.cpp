// Explosive barrels: burning after damage and the 4 s fuse, at once when shot to pieces, set burning
// by a launcher rocket but neither by a homing rocket nor by another barrel; and the timed removers.
#include "game/props/barrel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/game_types.h"
#include "game/props/destroy.h"
#include "game/props/timed_removal.h"
#include "game/weapons/destroy_explosion.h"
#include "game/weapons/grenade.h"
#include "game/weapons/helicopter_rocket.h"
#include "game/weapons/shoulder_rocket_projectile.h"
#include "support/frame_steps.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// Follows barrels from a hit to their removal, and checks objects that remove themselves after a
// set time. Damage can light the fire child, and an explosion goes through the Grenade on the same
// object, which waits out its own delay before the barrel disappears. Most timings are checked
// from both sides: the object must still exist just before the expected moment and be gone just
// after it. The constructor registers the types and resets the engine's statics, so no static
// state carries over from another test.
class BarrelTest : public FrameStepsTest {
 protected:
  BarrelTest() {
    registerAllTypes();
    engine::statics::resetAll();
  }

  // root turns false once the barrel is destroyed. The other three are plain pointers into the
  // same object, so they may be used only while root still holds.
  struct Parts {
    engine::Ref<SceneObject> root;
    Barrel* barrel = nullptr;
    Grenade* fuse = nullptr;
    SceneObject* fire = nullptr;
  };

  // A barrel as the template lays it out: its collider and body, the inactive fire child and the
  // disabled fuse (0.2 s) beside the barrel component.
  Parts barrelAt(Vec3 at, bool explodable = true) {
    auto root = SceneObject::createDetached("Barrel");
    root->setTag("Metal");
    root->transform().setPosition(at);
    root->addComponent<engine::CapsuleCollider>();
    // There is no floor in these tests; with gravity the barrel would drop out of place during the
    // seconds they wait.
    root->addComponent<engine::RigidBody>().useGravity = false;
    Parts p;
    p.fire = &root->adoptChild(SceneObject::createDetached("Fire"));
    p.fire->setActive(false);
    p.fuse = &root->addComponent<Grenade>();
    p.fuse->delay = 0.2f;
    // Switched off before the object enters the scene, like the fire, so the 0.2 s cannot start
    // running before an explosion is due.
    p.fuse->setEnabled(false);
    p.barrel = &root->addComponent<Barrel>();
    p.barrel->fireParticle = p.fire;
    p.barrel->MakeExplodable = explodable;
    p.root = &rt.scene().adopt(std::move(root));
    return p;
  }
};

// A barrel has 400 health. Losing 49 does nothing visible and losing 50 lights it, while losing
// all 400 skips the 4 s and leaves just the fuse. A barrel that is not explodable burns without
// end after 100 damage, yet still goes up when its health is used up.
TEST_F(BarrelTest, DamageSetsItBurningAndItExplodesFourSecondsLaterOrAtOnceWhenShotToPieces) {
  struct Case {
    const char* what;
    float damage;
    bool explodable;
    bool burns;
    float explodesAfter;  // seconds after the hit (fuse of 0.2 s included); < 0: never
  };
  const std::vector<Case> cases{{"scratched", 49, true, false, -1},
                                {"hit for 50", 50, true, true, 4.2f},
                                {"shot to pieces", 400, true, true, 0.2f},
                                {"not explodable, hit for 100", 100, false, true, -1},
                                {"not explodable, shot to pieces", 400, false, true, 0.2f}};
  for (const Case& c : cases) {
    Parts p = barrelAt({0, 0, 0}, c.explodable);
    frames(1, kDt);
    p.barrel->TakeDamage(c.damage);
    if (c.explodesAfter < 0) {
      // Longer than the 4.2 s a burning explodable barrel needs, so a late explosion would show.
      // The barrel is then destroyed by hand to clear the spot for the next case.
      advance(6);
      EXPECT_TRUE(p.root) << c.what;
      EXPECT_EQ(p.fire->activeSelf(), c.burns) << c.what;
      engine::destroy(*p.root);
      frames(1, kDt);
      continue;
    }
    // Stops one step short of the expected time; the advance of three steps below ends two steps
    // past it, which leaves room for rounding in the frame count.
    advance(c.explodesAfter - kDt);
    ASSERT_TRUE(p.root) << c.what << ": too early";
    EXPECT_EQ(p.fire->activeSelf(), c.burns) << c.what;
    advance(3 * kDt);
    EXPECT_FALSE(p.root) << c.what << ": the fuse removes the barrel";
  }
}

TEST_F(BarrelTest, ALauncherRocketSetsBarrelsInReachBurningAHomingRocketDoesNot) {
  struct Case {
    const char* rocket;
    float at;
    bool burns;
  };
  // The rocket is created at the origin, so at is its distance from the barrel. 3 and 7 lie on
  // either side of the launcher's reach, and the homing rocket is tried at the distance where the
  // launcher works.
  for (const Case& c : {Case{"launcher", 3, true}, Case{"launcher", 7, false}, Case{"homing", 3, false}}) {
    Parts p = barrelAt({c.at, 0, 0});
    frames(1, kDt);
    auto& rocket = SceneObject::create("Rocket");
    auto& wall = SceneObject::create("Wall");
    // The contact is handed to the rocket directly, so no flight or real collision is needed.
    engine::Contact contact;
    contact.collider = &wall.addComponent<engine::BoxCollider>();
    if (std::string(c.rocket) == "launcher") {
      rocket.addComponent<ShoulderRocketProjectile>().contactBegan(contact);
    } else {
      rocket.addComponent<HelicopterRocket>().contactBegan(contact);
    }
    advance(2);
    EXPECT_EQ(p.fire->activeSelf(), c.burns) << c.rocket << " at " << c.at;
    // Makes 4.5 s since the blast, past the 4 s of burning plus the 0.2 s fuse.
    advance(2.5f);
    EXPECT_EQ(!p.root, c.burns) << c.rocket << " at " << c.at << ": explodes 4 s after the blast";
    if (p.root) engine::destroy(*p.root);
    engine::destroy(wall);
    frames(1, kDt);
  }
}

TEST_F(BarrelTest, ABarrelsBlastPushesItsNeighbourButDoesNotSetItOff) {
  Parts first = barrelAt({0, 0, 0});
  Parts second = barrelAt({2, 0, 0});
  frames(1, kDt);
  first.barrel->TakeDamage(400);
  // Covers the first barrel's 0.2 s fuse and leaves a little time for the push to show. The
  // neighbour stands at x = 2, so away from the blast means a positive x speed.
  advance(0.3f);
  ASSERT_FALSE(first.root);
  ASSERT_TRUE(second.root);
  EXPECT_GT(second.root->getComponent<engine::RigidBody>()->velocity().x, 0) << "pushed away";
  EXPECT_EQ(second.barrel->Health(), 400);
  advance(6);
  EXPECT_TRUE(second.root) << "no chain";
  EXPECT_FALSE(second.fire->activeSelf());
}

// Destroy waits for its lifetime twice: 4 s when left at its default, and 1.5 + 1.5 = 3 s when set
// to 1.5.
TEST_F(BarrelTest, TimedRemoversTakeTheirObjectAfterTheirTime) {
  struct Case {
    const char* what;
    void (*add)(SceneObject&);
    float seconds;
  };
  const std::vector<Case> cases{
      {"explosion effect", [](SceneObject& o) { o.addComponent<DestroyExplosion>(); }, 5},
      {"enemy leftover", [](SceneObject& o) { o.addComponent<DestroyEnemyObject>(); }, 3},
      {"debris", [](SceneObject& o) { o.addComponent<DestroyGameComponent>(); }, 2},
      {"spinning body, lifetime + lifetime", [](SceneObject& o) { o.addComponent<Destroy>(); }, 4},
      {"spinning body of lifetime 1.5", [](SceneObject& o) { o.addComponent<Destroy>().lifetime = 1.5f; }, 3}};
  for (const Case& c : cases) {
    engine::Ref<SceneObject> o(&SceneObject::create("Leftover"));
    c.add(*o);
    advance(c.seconds - kDt);
    EXPECT_TRUE(o) << c.what;
    advance(2 * kDt);
    EXPECT_FALSE(o) << c.what;
  }
}

// The 6 s spent disabled exceed the usual 4 s and must not count. Once enabled, the body turns
// within 0.5 s and is gone after 0.5 + 3.6 = 4.1 s.
TEST_F(BarrelTest, ADisabledSpinnerLeavesItsBodyAloneUntilEnabled) {
  auto& body = SceneObject::create("Body");
  engine::Ref<SceneObject> ref(&body);
  auto& spin = body.addComponent<Destroy>();
  spin.setEnabled(false);
  advance(6);
  EXPECT_TRUE(ref);
  EXPECT_NEAR(engine::angleDegrees(body.transform().rotation(), engine::Quat{1, 0, 0, 0}), 0, 1e-3f);
  spin.setEnabled(true);
  advance(0.5f);
  EXPECT_GT(engine::angleDegrees(body.transform().rotation(), engine::Quat{1, 0, 0, 0}), 1);
  advance(3.6f);
  EXPECT_FALSE(ref);
}

}  // namespace
