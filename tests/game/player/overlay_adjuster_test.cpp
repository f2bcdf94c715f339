// The weapon overlay pulls back from a wall in front of it and glides back once the wall is gone, while
// the scope cameras inside it move forward by the same amount, so that what a scope shows never jumps.
#include "game/player/overlay_adjuster.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"
#include "engine/physics/collider.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class OverlayAdjusterTest : public gwtest::EngineTest {
 protected:
  OverlayAdjusterTest() {
    SceneObject& camera = SceneObject::create("Camera");
    camera.transform().setPosition({0, 1.6f, 0});
    overlay = &SceneObject::create("Overlay", &camera);
    overlay->transform().setLocalPosition(rest);
    adjuster = &overlay->addComponent<OverlayAdjuster>();
    adjuster->collisionLayer = engine::LayerMask::everything();
    overlay->addComponent<engine::Camera>();  // the overlay's own camera is no scope
    SceneObject& gun = SceneObject::create("Gun", overlay);
    scope = &SceneObject::create("ScopeCamera", &gun);
    scope->transform().setLocalPosition({0, 0.05f, 0.2f});
    scope->addComponent<engine::Camera>();
    adjuster->GetScopes();
    frames(1);
  }

  // A wall whose near face is `distance` m ahead of the overlay's rest position.
  SceneObject& wallAhead(float distance) {
    SceneObject& wall = SceneObject::create("Wall");
    wall.transform().setPosition({0, 1.6f + rest.y, rest.z + distance + 1});
    wall.addComponent<engine::BoxCollider>().size = {4, 4, 2};
    return wall;
  }

  const Vec3 rest{0.1f, -0.2f, 0.3f};
  SceneObject* overlay = nullptr;
  OverlayAdjuster* adjuster = nullptr;
  SceneObject* scope = nullptr;
};

TEST_F(OverlayAdjusterTest, OnlyCamerasInsideTheOverlayAreScopes) {
  ASSERT_EQ(adjuster->scopes.size(), 1u);
  EXPECT_EQ(adjuster->scopes[0].camTrans.get(), &scope->transform());
  adjuster->AddCameraAdjust(overlay->transform());
  EXPECT_EQ(adjuster->scopes.size(), 2u);
}

TEST_F(OverlayAdjusterTest, PullsBackFromAWallWithoutMovingTheScopeView) {
  struct Case {
    float wall;  // distance ahead of the rest position; 0 = no wall
    float pull;
  };
  const Vec3 scopeRest = scope->transform().localPosition();
  const Vec3 view = scope->transform().position();
  for (const Case& c : {Case{0.5f, -0.75f}, Case{1.0f, -0.25f}, Case{2.0f, 0}, Case{0, 0}}) {
    SceneObject* wall = c.wall > 0 ? &wallAhead(c.wall) : nullptr;
    for (int i = 0; i < 120; ++i) {
      frames(1);
      ASSERT_NEAR(glm::distance(scope->transform().position(), view), 0, 1e-4f) << c.wall << " frame " << i;
    }
    EXPECT_NEAR(overlay->transform().localPosition().z, rest.z + c.pull, 1e-3f) << c.wall;
    EXPECT_NEAR(overlay->transform().localPosition().x, rest.x, 1e-5f) << c.wall;
    EXPECT_NEAR(scope->transform().localPosition().z, scopeRest.z - c.pull, 1e-3f) << c.wall;
    if (wall) engine::destroyImmediate(*wall);
    // Nothing in reach any more: both glide back to rest.
    frames(120);
    EXPECT_NEAR(overlay->transform().localPosition().z, rest.z, 1e-3f) << c.wall;
    EXPECT_NEAR(scope->transform().localPosition().z, scopeRest.z, 1e-3f) << c.wall;
  }
}

}  // namespace
