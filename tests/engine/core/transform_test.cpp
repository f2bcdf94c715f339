// A transform maps points through its parent's placement and its own translation, rotation and scale,
// in that order, and back again.
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;

class TransformTest : public gwtest::EngineTest {};

// The same placement written as matrices: parent * translate * rotate * scale.
engine::Mat4 expected(const engine::Transform& t) {
  engine::Mat4 m = glm::translate(engine::Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                   glm::scale(engine::Mat4(1.0f), t.localScale());
  return t.parent() ? expected(*t.parent()) * m : m;
}

TEST_F(TransformTest, PointsPassThroughAScaledRotatedChildOfAMovedParent) {
  auto& parent = engine::SceneObject::create("Parent");
  parent.transform().setLocalPosition({3, -1, 2});
  parent.transform().setLocalRotation(engine::eulerToQuat({10, 70, -20}));
  parent.transform().setLocalScale({2, 1, 0.5f});
  auto& child = engine::SceneObject::create("Child");
  child.transform().setParent(&parent.transform());
  child.transform().setLocalPosition({0.5f, 2, -4});
  child.transform().setLocalRotation(engine::eulerToQuat({-35, 15, 80}));
  child.transform().setLocalScale({1, 3, 0.25f});

  // Without a parent the cached matrix is the product itself, to the bit.
  EXPECT_EQ(parent.transform().localToWorld(), expected(parent.transform()));
  const engine::Mat4 want = expected(child.transform());
  for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{-2, 5, 0.75f}}) {
    const Vec3 got = child.transform().transformPoint(p);
    const Vec3 w = Vec3(want * engine::Vec4(p, 1));
    EXPECT_NEAR(got.x, w.x, 1e-4f);
    EXPECT_NEAR(got.y, w.y, 1e-4f);
    EXPECT_NEAR(got.z, w.z, 1e-4f);
    const Vec3 back = child.transform().inverseTransformPoint(got);
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
  }
}

// A follower's epoch: every transform whose world pose changed after it reads as changed, those under
// a moved ancestor too, whether or not anyone read their poses in between, and the others do not.
TEST_F(TransformTest, WhatMovedAndWhatLiesUnderItReadsAsChangedSinceAnEpoch) {
  struct Case {
    const char* name;
    bool readFirst;  // the poses were read before the move (a clean hierarchy)
  };
  for (const Case c : {Case{"poses read before the move", true}, Case{"poses nobody read", false}}) {
    SCOPED_TRACE(c.name);
    auto& root = engine::SceneObject::create("Root");
    auto& middle = engine::SceneObject::create("Middle", &root);
    auto& leaf = engine::SceneObject::create("Leaf", &middle);
    auto& aside = engine::SceneObject::create("Aside");
    middle.transform().setLocalPosition({1, 0, 0});  // the middle dirty before the epoch
    if (c.readFirst) leaf.transform().localToWorld();
    const uint64_t epoch = engine::Transform::startChangeEpoch();
    EXPECT_FALSE(leaf.transform().changedSince(epoch));
    EXPECT_FALSE(engine::Transform::anyChangedSince(epoch)) << "nothing moved yet";
    root.transform().setLocalPosition({0, 2, 0});
    EXPECT_TRUE(engine::Transform::anyChangedSince(epoch));
    EXPECT_TRUE(root.transform().changedSince(epoch));
    EXPECT_TRUE(middle.transform().changedSince(epoch));
    EXPECT_TRUE(leaf.transform().changedSince(epoch));
    EXPECT_FALSE(aside.transform().changedSince(epoch));
    EXPECT_NEAR(leaf.transform().position().x, 1, 1e-6f);
    EXPECT_NEAR(leaf.transform().position().y, 2, 1e-6f);
    engine::destroyImmediate(root);
    engine::destroyImmediate(aside);
  }
  const uint64_t epoch = engine::Transform::startChangeEpoch();
  engine::SceneObject::create("New");
  EXPECT_TRUE(engine::Transform::anyChangedSince(epoch)) << "a new transform counts as changed";
}

}  // namespace
