// The capsule character controller: walking on flat ground, up a step, against a slope above the
// limit and a wall; grounded flag, collision flags, velocity, hits, and moves while disabled.
#include <cmath>
#include <functional>

#include "engine/core/scene.h"
#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::CharacterController;
using engine::CollisionFlags;
constexpr float kFrame = 1.0f / 50;
// The tests leave the controller's skin at its default, so this has to match it: a capsule at rest
// floats this far above the ground and stops this far short of walls.
constexpr float kSkin = 0.08f;

struct HitLog : engine::Component {
  std::vector<engine::ControllerHit> hits;
  void controllerHit(const engine::ControllerHit& h) override { hits.push_back(h); }
};

class Controller : public PhysicsTest {
 protected:
  // A player whose object stands at its feet: a 2 m capsule of radius 0.5 centred 1 m up.
  CharacterController& player(const Vec3& feet) {
    SceneObject& o = object("Player", feet);
    auto& cc = o.addComponent<CharacterController>();
    // Offsetting by half the 2 m height puts the capsule's bottom at the object's origin, which is
    // why feet() can read the transform's y directly.
    cc.center = {0, 1, 0};
    return cc;
  }
  // A box whose top face starts at x = `from` and slopes up at `degrees`, its lowest edge on the floor.
  static void ramp(float from, float degrees) {
    const float a = glm::radians(degrees);
    // The offsets carry the slab's centre from its upper low corner, at local (-4, 0.1), so that
    // after the turn this corner lies at (from, 0). For 30 degrees and from = 0.6 the centre is
    // about (4.11, 1.91).
    SceneObject& o =
        object("Ramp", {from + 4 * std::cos(a) + 0.1f * std::sin(a), 4 * std::sin(a) - 0.1f * std::cos(a), 0});
    o.transform().setEulerAngles({0, 0, degrees});
    box(o, {8, 0.2f, 8});
  }
  static float feet(const CharacterController& cc) { return cc.transform().position().y; }
  static float x(const CharacterController& cc) { return cc.transform().position().x; }
};

TEST_F(Controller, WalkingIntoTheLevel) {
  struct Case {
    const char* name;
    std::function<void()> build;
    std::function<void(const CharacterController&)> check;
  };
  const Case cases[] = {
      {"flat ground", [] {},
       [](const CharacterController& cc) {
         // 50 moves at 2 m/s, each over 1/50 s, cover 2 m from x = 0.
         EXPECT_NEAR(x(cc), 2.0f, 0.05f);
         EXPECT_NEAR(feet(cc), kSkin, 0.01f);
         EXPECT_NEAR(cc.velocity().x, 2.0f, 1e-3f);
         EXPECT_NEAR(cc.velocity().y, 0.0f, 1e-3f);
       }},
      {"a step lower than the step offset",
       [] {
         // The step spans x = 1 to 5 with its top at 0.25, so a walk that ends at x = 2 ends on
         // top of it.
         box(object("Step", {3, 0.125f, 0}), {4, 0.25f, 4});
       },
       [](const CharacterController& cc) {
         EXPECT_NEAR(x(cc), 2.0f, 0.1f);
         EXPECT_NEAR(feet(cc), 0.25f + kSkin, 0.01f);
       }},
      {"a step higher than the step offset",
       [] {
         // The top is at 0.5 and the bottom sphere's centre at 0.5 + kSkin, so the edge lies kSkin
         // below that centre. With radius 0.5 the horizontal gap is sqrt(0.25 - 0.0064) = 0.494,
         // and the skin adds 0.08: the capsule stops near x = 0.43.
         box(object("Step", {3, 0.25f, 0}), {4, 0.5f, 4});
       },
       [](const CharacterController& cc) {
         // The bottom sphere rests against the step's edge, half a metre up.
         EXPECT_NEAR(x(cc), 1.0f - std::sqrt(0.25f - kSkin * kSkin) - kSkin, 0.02f);
         EXPECT_NEAR(feet(cc), kSkin, 0.01f);
         EXPECT_TRUE(has(cc.collisionFlags(), CollisionFlags::Sides));
       }},
      {"a slope below the limit", [] { ramp(0.6f, 30); },
       [](const CharacterController& cc) {
         // At x = 1.3 the 30-degree surface is 0.7 * tan 30 = 0.40 high, so the two bounds
         // together demand a real climb.
         EXPECT_GT(x(cc), 1.3f);
         EXPECT_GT(feet(cc), 0.4f);
       }},
      {"a slope above the limit", [] { ramp(0.6f, 60); },
       [](const CharacterController& cc) {
         EXPECT_LT(x(cc), 0.6f);
         EXPECT_LT(feet(cc), 0.3f);
       }},
      {"a wall",
       [] {
         box(object("Wall", {1.5f, 1, 0}), {0.2f, 2, 4});
       },
       [](const CharacterController& cc) {
         // The wall's near face is at 1.4; taking off the radius and the skin leaves x = 0.82.
         EXPECT_NEAR(x(cc), 1.5f - 0.1f - 0.5f - kSkin, 0.01f);
         EXPECT_TRUE(has(cc.collisionFlags(), CollisionFlags::Sides));
         // The velocity reflects the movement achieved, not the 2 m/s still being asked for.
         EXPECT_NEAR(cc.velocity().x, 0.0f, 1e-3f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    floor();
    c.build();
    CharacterController& cc = player({0, 0.2f, 0});
    // simpleMove applies gravity even with no speed given, so these frames let the capsule drop
    // from 0.2 to its resting height before the walk begins.
    for (int i = 0; i < 10; ++i) {
      frames(1, kFrame);
      cc.simpleMove({0, 0, 0});
    }
    EXPECT_TRUE(cc.isGrounded());
    for (int i = 0; i < 50; ++i) {
      frames(1, kFrame);
      cc.simpleMove({2, 0, 0});
    }
    EXPECT_TRUE(cc.isGrounded());
    // The check has to come before the scene is emptied, since that destroys the controller cc
    // refers to. Emptying it keeps one case's level out of the next.
    c.check(cc);
    while (!rt.scene().roots().empty()) engine::destroyImmediate(*rt.scene().roots().back());
  }
}

TEST_F(Controller, StaysGroundedWalkingDownAStep) {
  floor();
  box(object("Platform", {-2, 0.125f, 0}), {6, 0.25f, 4});  // its edge at x = 1
  CharacterController& cc = player({0, 0.35f, 0});
  for (int i = 0; i < 10; ++i) {
    frames(1, kFrame);
    cc.simpleMove({0, 0, 0});
  }
  EXPECT_NEAR(feet(cc), 0.25f + kSkin, 0.01f);
  int airborne = 0;
  for (int i = 0; i < 50; ++i) {
    frames(1, kFrame);
    // simpleMove returns whether the controller is grounded, so even a single frame in the air
    // while leaving the edge is counted.
    if (!cc.simpleMove({2, 0, 0})) ++airborne;
  }
  EXPECT_EQ(airborne, 0);
  EXPECT_NEAR(x(cc), 2.0f, 0.05f);
  EXPECT_NEAR(feet(cc), kSkin, 0.01f);
}

TEST_F(Controller, FallsLandsAndReportsItsVelocity) {
  floor();
  CharacterController& cc = player({0, 3, 0});
  frames(1, kFrame);
  cc.simpleMove({0, 0, 0});
  EXPECT_FALSE(cc.isGrounded());
  EXPECT_LT(cc.velocity().y, 0.0f);
  // 60 frames are 1.2 s; at 9.81 m/s² the fall of about 2.9 m takes roughly 0.77 s, which leaves
  // time to settle.
  for (int i = 0; i < 60; ++i) {
    frames(1, kFrame);
    cc.simpleMove({0, 0, 0});
  }
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.velocity().y, 0.0f, 1e-3f);
  EXPECT_NEAR(feet(cc), kSkin, 0.01f);
}

TEST_F(Controller, MoveReportsWhichSideTouched) {
  floor();
  box(object("Ceiling", {0, 3.5f, 0}), {4, 1, 4});
  box(object("Wall", {1.5f, 1.5f, 0}), {0.2f, 3, 4});
  struct Case {
    Vec3 motion;
    CollisionFlags flags;
  };
  const Case cases[] = {
      {{0, -0.5f, 0}, CollisionFlags::Below},
      {{0, 2, 0}, CollisionFlags::Above},
      {{2, 0, 0}, CollisionFlags::Sides},
      {{0, 0, 0.3f}, CollisionFlags::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.motion.x << "," << c.motion.y << "," << c.motion.z);
    // Starting at 0.2, the capsule is clear of the floor, the ceiling's underside at 3 and the
    // wall's face at 1.4, so each motion can report only what it runs into itself.
    CharacterController& cc = player({0, 0.2f, 0});
    EXPECT_EQ(cc.move(c.motion), c.flags);
    EXPECT_EQ(cc.isGrounded(), c.flags == CollisionFlags::Below);
    engine::destroyImmediate(cc.object());
  }
}

TEST_F(Controller, SimpleMovesInOneFrameAddUp) {
  floor();
  CharacterController& cc = player({0, 0.2f, 0});
  for (int i = 0; i < 10; ++i) {
    frames(1, kFrame);
    cc.simpleMove({0, 0, 0});
  }
  const float start = cc.transform().position().z;
  frames(1, kFrame);
  cc.simpleMove({0, 0, 1});
  cc.simpleMove({0, 5, 1});  // the vertical part is ignored
  // Both calls count in full: each adds 1 m/s * kFrame = 0.02, making 0.04 in the same frame.
  EXPECT_NEAR(cc.transform().position().z - start, 2 * kFrame, 1e-4f);
  EXPECT_LT(feet(cc), 0.2f);
}

TEST_F(Controller, MovesWhileDisabledDoNothing) {
  floor();
  CharacterController& cc = player({0, 0.2f, 0});
  frames(1, kFrame);
  cc.setEnabled(false);
  EXPECT_EQ(cc.move({1, 0, 0}), CollisionFlags::None);
  EXPECT_FALSE(cc.simpleMove({1, 0, 0}));
  // Exact equality also rules out any fall, as the capsule hangs 0.2 above the floor.
  EXPECT_EQ(cc.transform().position(), Vec3(0, 0.2f, 0));
  // Teleporting while disabled, then enabling, starts from the new place.
  cc.transform().setPosition({5, 0.2f, 0});
  cc.setEnabled(true);
  cc.move({0, -1, 0});
  EXPECT_NEAR(x(cc), 5, 1e-5f);
  EXPECT_TRUE(cc.isGrounded());
}

TEST_F(Controller, HeightChangesAboutTheCentre) {
  CharacterController& cc = player({0, 0, 0});
  engine::RaycastHit hit;
  for (float height : {2.0f, 1.2f}) {
    SCOPED_TRACE(height);
    cc.height = height;
    // A frame runs between the change and the rays, so they meet the resized capsule. With the
    // centre at 1, a height of 1.2 spans y = 0.4 to 1.6.
    frames(1, kFrame);
    ASSERT_TRUE(engine::physics::raycast({0, 5, 0}, {0, -1, 0}, &hit));
    EXPECT_NEAR(hit.point.y, 1 + height / 2, 1e-3f);
    ASSERT_TRUE(engine::physics::raycast({0, -5, 0}, {0, 1, 0}, &hit));
    EXPECT_NEAR(hit.point.y, 1 - height / 2, 1e-3f);
    EXPECT_EQ(hit.collider, &cc);
  }
}

TEST_F(Controller, HitsAreReportedToTheControllersObject) {
  floor();
  auto& wall = box(object("Wall", {1.5f, 1, 0}), {0.2f, 2, 4});
  CharacterController& cc = player({0, 0.2f, 0});
  auto& log = cc.object().addComponent<HitLog>();
  // Going down and sideways at once meets both floor and wall, so the log has to be searched for
  // the wall's entry.
  cc.move({2, -0.5f, 0});
  ASSERT_FALSE(log.hits.empty());
  const auto wallHit =
      std::find_if(log.hits.begin(), log.hits.end(), [&](const auto& h) { return h.collider == &wall; });
  ASSERT_NE(wallHit, log.hits.end());
  EXPECT_EQ(wallHit->controller, &cc);
  EXPECT_NEAR(wallHit->normal.x, -1, 1e-3f);
  EXPECT_NEAR(wallHit->point.x, 1.4f, 0.01f);
  // moveLength is the length of the requested motion, sqrt(2² + 0.5²), although the wall cuts the
  // move short.
  EXPECT_NEAR(wallHit->moveLength, std::sqrt(4.25f), 1e-4f);
  EXPECT_EQ(std::count_if(log.hits.begin(), log.hits.end(), [&](const auto& h) { return h.collider == &wall; }), 1);
}

TEST_F(Controller, StandsInTheWayOfRigidBodies) {
  CharacterController& cc = player({0, 0, 0});
  SceneObject& o = object("Crate", {0, 5, 0});
  box(o, {0.5f, 0.5f, 0.5f});
  o.addComponent<engine::RigidBody>();
  frames(1, kFrame);
  runFor(2.0f, kFrame);
  // The capsule's top is at 2 and the crate's half height is 0.25; no skin is added for a body
  // resting on it.
  EXPECT_NEAR(o.transform().position().y, 2.25f, 0.05f);
  EXPECT_NEAR(cc.transform().position().y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

TEST_F(Controller, AControllerStartingOnTheFloorOrSlightlyInItStandsOnIt) {
  // Scene data often places the player exactly on the floor, or a hair into it.
  for (const float start : {0.0f, -0.01f, -0.05f}) {
    engine::Runtime local;
    SceneObject& floor = object("Floor", {0, -0.5f, 0});
    box(floor, {20, 1, 20});
    CharacterController& cc = player({0, start, 0});
    // Here the first move comes before any frame has run, unlike in the other tests.
    for (int i = 0; i < 100; ++i) {
      cc.simpleMove({0, 0, 0});
      local.frame(kFrame);
    }
    // The start at -0.05 passes only if the controller is lifted out of the floor, not merely kept
    // from sinking further.
    EXPECT_GT(feet(cc), -0.01f) << "started at " << start;
    EXPECT_TRUE(cc.isGrounded()) << "started at " << start;
  }
}

}  // namespace
}  // namespace physicstest
