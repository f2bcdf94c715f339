// Statics declared with their start value come back to it on resetAll, whatever they hold.
#include "engine/core/statics.h"

#include <gtest/gtest.h>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace {

struct Shared {
  static inline engine::Static<int> gold{10};
  static inline engine::Static<engine::Ref<engine::SceneObject>> instance{nullptr};
};

TEST(Statics, ComeBackToTheirStartValues) {
  Shared::gold += 5;
  --Shared::gold;
  EXPECT_EQ(Shared::gold, 14);
  auto holder = engine::SceneObject::createDetached("Holder");
  Shared::instance = holder.get();
  ASSERT_TRUE(Shared::instance);
  EXPECT_EQ((*Shared::instance).name(), "Holder");
  EXPECT_EQ(Shared::instance->name(), "Holder");

  engine::statics::resetAll();
  EXPECT_EQ(Shared::gold, 10);
  EXPECT_FALSE(Shared::instance);
}

}  // namespace
