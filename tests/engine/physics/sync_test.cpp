// Keeping up with the scene: the world looks only at the transforms that moved since its last sync,
// and what moved (on its own or under a moved parent) is found where it now stands.
#include <cmath>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::RaycastHit;
namespace physics = engine::physics;

class Sync : public PhysicsTest {};

// A frame rate above the physics rate (one step of 0.02 s every third frame or so).
constexpr float kFrame = 1.0f / 144.0f;

bool hitsAt(const Vec3& at) {
  RaycastHit hit;
  return physics::raycast(at + Vec3(0, 5, 0), {0, -1, 0}, &hit, 10) && std::abs(hit.point.x - at.x) < 1e-3f &&
         std::abs(hit.point.z - at.z) < 1e-3f;
}

TEST_F(Sync, OnlyTransformsThatMovedAreFollowed) {
  // A static level of 200 boxes, a box under a parent without a collider, and a kinematic body.
  for (int i = 0; i < 200; ++i)
    box(object("Crate", {static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3 + 40}), {1, 1, 1});
  SceneObject& parent = object("Parent", {0, 0, 0});
  box(object("Child", {-10, 0, 0}, &parent), {1, 1, 1});
  SceneObject& lift = object("Lift", {-20, 0, 0});
  box(lift, {1, 1, 1});
  lift.addComponent<engine::RigidBody>().isKinematic = true;
  frames(2);
  physics::syncTransforms();
  EXPECT_EQ(world().followedLastSync(), 0u) << "nothing moved";

  struct Case {
    const char* name;
    SceneObject* moved;
    Vec3 from, to;  // where the collider stood and stands
    size_t followed;
  };
  SceneObject* crate = engine::findObject("Crate");
  const Case cases[] = {
      {"a static box", crate, {0, 0, 40}, {-30, 0, -30}, 1},
      {"a parent of a box", &parent, {-10, 0, 0}, {-10, 0, 10}, 1},  // the parent itself holds no collider
      {"a kinematic body", &lift, {-20, 0, 0}, {-20, 0, -10}, 2},    // the body and its collider
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(hitsAt(c.from));
    c.moved->transform().translate(c.to - c.from, engine::Space::World);
    physics::syncTransforms();
    EXPECT_EQ(world().followedLastSync(), c.followed);
    EXPECT_TRUE(hitsAt(c.to));
    EXPECT_FALSE(hitsAt(c.from));
    frames(1);
    EXPECT_EQ(world().followedLastSync(), 0u) << "followed once, not again";
  }
}

// A kinematic body with a box and a trigger sphere, like a zombie, walks in small steps at a frame rate
// above the physics rate, so that most frames have no step: rays, sweeps and overlaps between steps
// find it where it stands, walking straight or turning, and no longer where it stood.
TEST_F(Sync, ABodyWalkingBetweenStepsIsFoundWhereItStands) {
  struct Case {
    const char* name;
    float turn;  // degrees about the vertical per frame
  };
  const Case cases[] = {{"walking straight", 0}, {"turning as it walks", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = object("Walker", {0, 0, 0});
    box(o, {2, 1, 0.4f});
    sphere(o, 1.5f, true);
    o.addComponent<engine::RigidBody>().isKinematic = true;
    frames(2, kFrame);
    Vec3 at(0);
    float yaw = 0;
    for (int i = 0; i < 60; ++i) {
      const Vec3 before = at;
      const Vec3 back = o.transform().transformPoint({-0.98f, 0, 0});  // inside the box's back end
      at += Vec3(0.08f, 0, 0.02f);
      yaw += c.turn;
      o.transform().setPosition(at);
      o.transform().setEulerAngles({0, yaw, 0});
      frames(1, kFrame);
      const Vec3 now = o.transform().transformPoint({0.98f, 0, 0});
      ASSERT_TRUE(hitsAt(now)) << "frame " << i;
      const Vec3 left = o.transform().inverseTransformPoint(back);
      if (std::abs(left.x) > 1.01f || std::abs(left.z) > 0.21f) {
        EXPECT_FALSE(hitsAt(back)) << "frame " << i;
      }
      ASSERT_TRUE(physics::sphereCast(now + Vec3(0, 5, 0), 0.02f, {0, -1, 0}, nullptr, 10)) << "frame " << i;
      // The trigger sphere (radius 1.5) reaches 1.45 ahead of its centre now, and no longer 1.45 behind
      // where it stood.
      const Vec3 ahead = at + Vec3(1.45f, 0, 0), behind = before - Vec3(1.45f, 0, 0);
      const auto found =
          physics::overlapSphere(ahead, 0.01f, engine::LayerMask::everything(), engine::TriggerHits::Collide);
      EXPECT_EQ(found.size(), 1u) << "frame " << i;
      EXPECT_TRUE(
          physics::overlapSphere(behind, 0.01f, engine::LayerMask::everything(), engine::TriggerHits::Collide).empty())
          << "frame " << i;
    }
    engine::destroyImmediate(o);
  }
}

}  // namespace
}  // namespace physicstest
