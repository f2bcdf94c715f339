// Keeping up with the scene: the world looks only at the transforms that moved since its last sync,
// and what moved (on its own or under a moved parent) is found where it now stands.
#include <cmath>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::RaycastHit;
namespace physics = engine::physics;

class Sync : public PhysicsTest {};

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

}  // namespace
}  // namespace physicstest
