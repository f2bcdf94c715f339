// A reference whose target is gone reads as null; dereferencing it stops the game with a message that
// names what was missing.
#include "engine/core/handle.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace {

TEST(RefDeathTest, DereferencingAMissingTargetNamesItsType) {
  auto holder = engine::SceneObject::createDetached("Holder");
  engine::Ref<engine::Transform> transform = &holder->transform();
  engine::Ref<engine::SceneObject> object = holder.get();
  holder.reset();
  ASSERT_FALSE(object);
  EXPECT_DEATH(object->name(), "dereferenced a null or destroyed Ref<engine::SceneObject>");
  EXPECT_DEATH((*transform).position(), "dereferenced a null or destroyed Ref<engine::Transform>");
}

}  // namespace
