// A scope's blocking overlay fades with its distance from the weapon overlay, and keeps its colour when
// no overlay adjuster is above it.
#include "game/gunframework/scope_block_helper.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/material.h"
#include "engine/fx/renderer.h"
#include "game/player/overlay_adjuster.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Builds a small scene of nested objects with a scope blocker at the bottom, moves the blocker and
// reads the colour of the material it draws with. The fixture owns the source material, so it
// outlives the frames that use it and can be checked for changes afterwards.
class ScopeBlockHelperTest : public gwtest::EngineTest {
 protected:
  ScopeBlockHelper& blocker(SceneObject* parent) {
    SceneObject& o = SceneObject::create("ScopeBlock", parent);
    auto& renderer = o.addComponent<engine::Renderer>();
    material.color = {0.2f, 0.3f, 0.4f, 1};
    renderer.material = &material;
    auto& helper = o.addComponent<ScopeBlockHelper>();
    // Distances up to 0.1 are fully clear and those from 0.3 on are opaque.
    helper.clearRange = {0.1f, 0.3f};
    return helper;
  }
  engine::Material material;
};

TEST_F(ScopeBlockHelperTest, AlphaFollowsTheDistanceWithinTheClearRange) {
  SceneObject& overlay = SceneObject::create("Overlay");
  overlay.addComponent<OverlayAdjuster>();
  // The adjuster sits two levels above the blocker, so the helper has to search further than its
  // direct parent.
  SceneObject& arms = SceneObject::create("Arms", &overlay);
  ScopeBlockHelper& helper = blocker(&arms);
  struct Case {
    float distance, alpha;
  };
  // Between the limits alpha is (distance - 0.1) / 0.2, so 0.25 gives 0.75. The distances jump
  // back and forth, which would expose an alpha that built on the previous frame's value.
  for (const Case& c : {Case{2, 1}, Case{0.3f, 1}, Case{0, 0}, Case{0.1f, 0}, Case{0.25f, 0.75f}, Case{0.2f, 0.5f}}) {
    helper.transform().setLocalPosition({0, 0, c.distance});
    frames(1);
    ASSERT_TRUE(helper.blockMat);
    const engine::Color shown = helper.blockMat->getColor("_Color");
    EXPECT_NEAR(shown.a, c.alpha, 1e-4f) << c.distance;
    EXPECT_FLOAT_EQ(shown.r, 0.2f);
    EXPECT_FLOAT_EQ(shown.b, 0.4f);
  }
  EXPECT_FLOAT_EQ(material.color.a, 1) << "the shared material is left alone";
}

TEST_F(ScopeBlockHelperTest, WithoutAnOverlayAdjusterTheColourStays) {
  ScopeBlockHelper& helper = blocker(&SceneObject::create("Arms"));
  // At 0.2 an adjuster would have brought alpha down to 0.5, so an unchanged 1 shows that no fade
  // ran.
  helper.transform().setLocalPosition({0, 0, 0.2f});
  frames(3);
  EXPECT_FALSE(helper.distanceFrom);
  ASSERT_TRUE(helper.blockMat);
  EXPECT_EQ(helper.blockMat->getColor("_Color"), (engine::Color{0.2f, 0.3f, 0.4f, 1}));
}

}  // namespace
