// Rigid bodies: gravity and write-back, moving by transform, force modes, explosion fall-off,
// freeze rotation, sleep, drag, interpolation, and which colliders a body owns.
#include <cmath>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::RigidBody;
// One physics step in seconds. A frame of this length runs one step, so frames(50, kStep) is one
// second of simulation.
constexpr float kStep = 0.02f;

class Bodies : public PhysicsTest {
 protected:
  // The fields are set right after the component is added and before a frame runs, so the first
  // step already sees them.
  RigidBody& ball(const Vec3& at, float mass = 1, bool gravity = true) {
    SceneObject& o = object("Ball", at);
    sphere(o, 0.25f);
    auto& rb = o.addComponent<RigidBody>();
    rb.mass = mass;
    rb.useGravity = gravity;
    return rb;
  }
};

TEST_F(Bodies, FallsUnderGravityAndWritesItsPoseBack) {
  RigidBody& falling = ball({0, 10, 0});
  RigidBody& floating = ball({3, 10, 0}, 1, false);
  frames(50, kStep);
  // Semi-implicit steps of 0.02 s for one second: 9.81 * 0.02^2 * (50 * 51 / 2) metres.
  EXPECT_NEAR(falling.transform().position().y, 10 - 9.81f * 0.0004f * 1275, 1e-3f);
  EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(floating.transform().position().y, 10, 1e-5f);
}

TEST_F(Bodies, SettingTheTransformMovesTheBodyAndKeepsItsVelocity) {
  RigidBody& rb = ball({0, 0, 0}, 1, false);
  rb.setVelocity({1, 0, 0});
  frames(1, kStep);
  // The body has already moved to x = 0.02, and this puts it back to 0. The next step adds 0.02
  // again, so x ends at 0.02, not 0.04.
  rb.transform().setPosition({0, 5, 0});
  frames(1, kStep);
  EXPECT_NEAR(rb.transform().position().y, 5, 1e-5f);
  EXPECT_NEAR(rb.transform().position().x, 0.02f, 1e-5f);
  EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
}

TEST_F(Bodies, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
  // The paddle keeps gravity on, so its unchanged height also shows that a kinematic body does not
  // fall.
  RigidBody& paddle = ball({0, 0, 0});
  paddle.isKinematic = true;
  RigidBody& target = ball({1, 0, 0}, 1, false);
  for (int i = 1; i <= 25; ++i) {
    // Moves 0.04 m per step, which is 2 m/s. The balls touch once their centres are 0.5 m apart,
    // so the paddle meets the target at x = 0.5 and drives it on until the paddle reaches 1.
    paddle.transform().setPosition({0.04f * static_cast<float>(i), 0, 0});
    frames(1, kStep);
  }
  EXPECT_NEAR(paddle.transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(paddle.transform().position().y, 0.0f, 1e-5f);
  EXPECT_GT(target.transform().position().x, 1.2f);
  EXPECT_GT(target.velocity().x, 0.5f);
}

// A kinematic body moved by the game each step moves at the velocity its moves make, walking straight
// or turning as it goes.
TEST_F(Bodies, KinematicBodiesMoveAtTheVelocityOfTheirMoves) {
  struct Case {
    const char* name;
    float turn;  // degrees about the vertical per step
  };
  const Case cases[] = {{"walking straight", 0}, {"turning as it walks", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody& walker = ball({0, 0, 0});
    walker.isKinematic = true;
    // One frame at rest gives the first move a pose to be measured from.
    frames(1, kStep);
    for (int i = 1; i <= 10; ++i) {
      walker.transform().setPosition({0.04f * static_cast<float>(i), 0, -0.02f * static_cast<float>(i)});
      walker.transform().setEulerAngles({0, c.turn * static_cast<float>(i), 0});
      frames(1, kStep);
      // A move of 0.04 m in 0.02 s is 2 m/s, and -0.02 m is -1 m/s. A turn of 2 degrees per step
      // is 100 degrees, or about 1.745 radians, per second.
      EXPECT_NEAR(walker.velocity().x, 2, 1e-3f) << "step " << i;
      EXPECT_NEAR(walker.velocity().z, -1, 1e-3f) << "step " << i;
      EXPECT_NEAR(walker.angularVelocity().y, glm::radians(c.turn) / kStep, 1e-2f) << "step " << i;
      // The whole spin is as large as its vertical part, so there is none about the other axes.
      EXPECT_NEAR(glm::length(walker.angularVelocity()), glm::radians(c.turn) / kStep, 1e-2f) << "step " << i;
    }
    // The next case starts at the same place, so this body must be gone before then or the two
    // would overlap.
    engine::destroyImmediate(walker.object());
  }
}

TEST_F(Bodies, ForceModesChangeVelocityByMassAndStep) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step of 10 units on a 2 kg body
  };
  // Force and Impulse are divided by the mass, while Force and Acceleration are scaled by the
  // step. The results are 0.1, 0.2, 5 and 10 m/s.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * kStep},
      {ForceMode::Acceleration, 10.0f * kStep},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    RigidBody& rb = ball({0, 0, 0}, 2, false);
    rb.addForce({10, 0, 0}, c.mode);
    frames(1, kStep);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);
    frames(1, kStep);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);  // applied once
    engine::destroyImmediate(rb.object());
  }
}

TEST_F(Bodies, ABodyMadeDynamicTakesForcesAndVelocitiesInTheSameFrame) {
  // A held item let go and thrown at once: kinematic until this frame, then pushed.
  RigidBody& thrown = ball({0, 0, 0}, 2, false);
  RigidBody& flung = ball({3, 0, 0}, 2, false);
  thrown.isKinematic = flung.isKinematic = true;
  frames(2, kStep);
  // No step runs between this change and the push, so the push must already see a dynamic body or
  // it would be lost. The impulse of 10 on 2 kg gives 5 m/s.
  thrown.isKinematic = flung.isKinematic = false;
  thrown.addForce({0, 0, 10}, ForceMode::Impulse);
  flung.setVelocity({0, 0, 4});
  frames(1, kStep);
  EXPECT_NEAR(thrown.velocity().z, 5, 1e-4f);
  EXPECT_NEAR(flung.velocity().z, 4, 1e-4f);
  // And the other way: a body made kinematic ignores them.
  thrown.isKinematic = true;
  thrown.addForce({0, 0, 10}, ForceMode::Impulse);
  frames(1, kStep);
  EXPECT_NEAR(thrown.velocity().z, 0, 1e-4f);
}

TEST_F(Bodies, ExplosionForceFallsFromFullAtTheCentreToZeroAtTheRadius) {
  struct Case {
    Vec3 at;
    Vec3 expected;  // velocity change of a 1 kg body from a 100 N s blast of radius 10 at the origin
  };
  // The push falls off linearly and points away from the centre: 100 * (1 - 2/10) = 80 at 2 m and
  // 50 at 5 m. The point 6, 8, 0 is exactly 10 m away and gets nothing, as does one beyond the
  // radius. At the centre there is no direction away, so the push goes up.
  const Case cases[] = {
      {{0, 0, 0}, {0, 100, 0}}, {{2, 0, 0}, {80, 0, 0}}, {{0, 0, -5}, {0, 0, -50}},
      {{6, 8, 0}, {0, 0, 0}},   {{0, 12, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z);
    RigidBody& rb = ball(c.at, 1, false);
    rb.addExplosionForce(100, {0, 0, 0}, 10, ForceMode::Impulse);
    // Read without running a frame: the change in velocity shows as soon as the impulse is added.
    EXPECT_NEAR(rb.velocity().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, c.expected.y, 1e-3f);
    EXPECT_NEAR(rb.velocity().z, c.expected.z, 1e-3f);
    engine::destroyImmediate(rb.object());
  }
}

TEST_F(Bodies, FreezeRotationStopsSpinFromOffCentreForces) {
  for (bool freeze : {false, true}) {
    SCOPED_TRACE(freeze);
    RigidBody& rb = ball({0, 0, 0}, 1, false);
    rb.freezeRotation = freeze;
    frames(1, kStep);
    // The impulse acts 0.25 m to the side of the centre, which gives a turning impulse of 1.25
    // about the vertical. The speed along z must be 5 either way; only the spin depends on the
    // setting.
    rb.addForceAtPosition({0, 0, 5}, {0.25f, 0, 0}, ForceMode::Impulse);
    frames(1, kStep);
    EXPECT_NEAR(rb.velocity().z, 5, 1e-4f);
    EXPECT_EQ(glm::length(rb.angularVelocity()) > 1, !freeze);
    engine::destroyImmediate(rb.object());
  }
}

TEST_F(Bodies, SleepingBodiesStayUntilWoken) {
  RigidBody& rb = ball({0, 5, 0});
  frames(1, kStep);
  rb.sleep();
  EXPECT_TRUE(rb.isSleeping());
  const float y = rb.transform().position().y;
  frames(10, kStep);
  // Compared exactly, because a sleeping body must not move at all, even with gravity on.
  EXPECT_EQ(rb.transform().position().y, y);
  rb.wakeUp();
  frames(10, kStep);
  EXPECT_FALSE(rb.isSleeping());
  EXPECT_LT(rb.transform().position().y, y - 0.1f);
}

TEST_F(Bodies, DragSlowsByOneOverOnePlusDragTimesStep) {
  RigidBody& rb = ball({0, 0, 0}, 1, false);
  rb.drag = 1;
  rb.setVelocity({10, 0, 0});
  frames(50, kStep);
  // Each step divides the speed by 1.02, so 50 steps leave about 3.715 m/s. A smooth exponential
  // decay would leave 3.679, which the tolerance rules out.
  EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 / (1 + kStep), 50.0f), 1e-3f);
}

TEST_F(Bodies, InterpolatedBodiesMoveBetweenSteps) {
  for (bool interpolate : {false, true}) {
    SCOPED_TRACE(interpolate);
    RigidBody& rb = ball({0, 10, 0});
    rb.interpolate = interpolate;
    // Three full steps first, so that the body is already falling and has earlier poses to move
    // between.
    frames(3, kStep);
    // Frames of 1/200 s: most of them run no physics step.
    int movedWithoutStep = 0;
    for (int i = 0; i < 8; ++i) {
      const double fixedBefore = rt.clock().fixedTime;
      const float y = rb.transform().position().y;
      frames(1, 0.005f);
      // The fixed time changes only when a step has run. A new height at an unchanged fixed time
      // must therefore come from interpolation; without it the count has to stay zero.
      if (rt.clock().fixedTime == fixedBefore && rb.transform().position().y != y) ++movedWithoutStep;
    }
    EXPECT_EQ(movedWithoutStep > 0, interpolate);
    engine::destroyImmediate(rb.object());
  }
}

TEST_F(Bodies, CollidersBelongToTheNearestBodyUpTheHierarchy) {
  SceneObject& root = object("Root", {0, 0, 0});
  SceneObject& arm = object("Arm", {0, 0, 0}, &root);
  auto& hand = box(object("Hand", {1, 0, 0}, &arm), {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(hand.attachedRigidBody(), nullptr);
  auto& outer = root.addComponent<RigidBody>();
  outer.useGravity = false;
  EXPECT_EQ(hand.attachedRigidBody(), &outer);
  auto& inner = arm.addComponent<RigidBody>();
  inner.useGravity = false;
  EXPECT_EQ(hand.attachedRigidBody(), &inner);
  // A disabled body is passed over, and the collider goes to the next enabled one further up.
  inner.setEnabled(false);
  EXPECT_EQ(hand.attachedRigidBody(), &outer);
  // The hand rides on its body.
  outer.setVelocity({0, 1, 0});
  frames(10, kStep);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::physics::raycast({1, -5, 0}, {0, 1, 0}, &hit));
  // Ten steps at 1 m/s raise the box by 0.2 m, and its lower face is 0.25 m below its centre, so
  // the ray from below hits at -0.05.
  EXPECT_NEAR(hit.point.y, 0.2f - 0.25f, 1e-3f);
  EXPECT_EQ(hit.rigidBody, &outer);
  outer.setEnabled(false);
  EXPECT_EQ(hand.attachedRigidBody(), nullptr);
}

TEST_F(Bodies, SleepingBodiesFallWhenTheirSupportGoes) {
  struct Case {
    const char* name;
    void (*remove)(SceneObject& support);
  };
  const Case cases[] = {
      {"support collider disabled", [](SceneObject& o) { o.getComponent<engine::Collider>()->setEnabled(false); }},
      {"support deactivated", [](SceneObject& o) { o.setActive(false); }},
      {"support destroyed", [](SceneObject& o) { engine::destroy(o); }},
      {"support moved away",
       [](SceneObject& o) {
         o.transform().setPosition({10, -0.5f, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shelf is 1 m high with its centre at -0.5, so its top is at 0 and the ball of radius
    // 0.25 rests at 0.25.
    SceneObject& support = object("Shelf", {0, -0.5f, 0});
    box(support, {2, 1, 2});
    RigidBody& rb = ball({0, 0.25f, 0});
    runFor(0.5f, kStep);
    rb.sleep();
    // The ball has to stay asleep while its support is still there, so that only the removal can
    // be what wakes it.
    frames(2, kStep);
    ASSERT_TRUE(rb.isSleeping());
    c.remove(support);
    runFor(0.5f, kStep);
    EXPECT_LT(rb.transform().position().y, -0.5f);
    engine::destroyImmediate(rb.object());
    // Looked up by name, because the reference to the shelf is no longer valid in the case that
    // destroyed it.
    if (engine::SceneObject* left = engine::findObject("Shelf")) engine::destroyImmediate(*left);
  }
}

// The child's body is added before its parent's, so the world writes parents first on purpose.
TEST_F(Bodies, NestedBodiesEachKeepTheirOwnPose) {
  SceneObject& parent = object("Parent", {0, 0, 0});
  SceneObject& child = object("Child", {0, 2, 0}, &parent);
  sphere(child, 0.25f);
  auto& childBody = child.addComponent<RigidBody>();
  childBody.useGravity = false;
  sphere(parent, 0.25f);
  auto& parentBody = parent.addComponent<RigidBody>();
  parentBody.useGravity = false;
  parentBody.setVelocity({1, 0, 0});
  frames(10, kStep);
  EXPECT_NEAR(parent.transform().position().x, 0.2f, 1e-4f);
  // Writing the parent's pose carries the child along in the hierarchy. The child's own body has
  // not moved, so its pose must be written after that and bring it back to x = 0 while the parent
  // is at 0.2.
  EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(child.transform().position().y, 2.0f, 1e-4f);
}

TEST_F(Bodies, DestroyingABodyInContactLeavesTheWorldSound) {
  floor();
  RigidBody& a = ball({0, 0.3f, 0});
  ball({0, 1.0f, 0});
  runFor(0.5f, kStep);
  // Removes the lower ball while the upper one rests on it. The upper one must then drop to the
  // floor and settle at its radius, 0.25. The floor has no body, so one body is left.
  engine::destroyImmediate(a.object());
  runFor(0.5f, kStep);
  EXPECT_EQ(world().bodyCount(), 1u);
  EXPECT_NEAR(engine::findObject("Ball")->transform().position().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace physicstest
