// A transform maps points through its parent's placement and its own translation, rotation and scale,
// in that order, and back again.
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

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

}  // namespace
