// The camera rig's easing: field of view, lean and camera height, and the lean and height the
// modular player's statuses ask for.
#include "game/player/modular/camera_motion.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"
#include "modular_rig.h"
#include "support/engine_test.h"

namespace {

class CameraMotionTest : public gwtest::EngineTest {};

TEST_F(CameraMotionTest, FieldOfViewEasesAtARateThatGrowsWithTheDifference) {
  auto& o = engine::SceneObject::create("Camera");
  auto& cam = o.addComponent<engine::Camera>();
  cam.fieldOfView = 60;
  auto& fov = o.addComponent<AnimateFOV>();
  frames(1, 0.1f);
  EXPECT_FLOAT_EQ(fov.baseFOV, 60);
  fov.SetFOV(true, 40, 0.5f);  // |40 - 60| / 0.25 = 80 per second
  EXPECT_FLOAT_EQ(fov.adjustSpeed, 80);
  frames(1, 0.005f);  // lerp by 0.4
  EXPECT_NEAR(cam.fieldOfView, 52, 1e-3f);
  frames(10, 0.1f);
  EXPECT_NEAR(cam.fieldOfView, 40, 1e-3f);
  fov.SetFOV(false, 40, 0.5f);
  frames(10, 0.1f);
  EXPECT_NEAR(cam.fieldOfView, 60, 1e-3f);
  // A gun whose aim field of view is the base one gives speed 0: nothing moves.
  cam.fieldOfView = 50;
  fov.SetFOV(true, 60, 0.5f);
  EXPECT_FLOAT_EQ(fov.adjustSpeed, 0);
  frames(5, 0.1f);
  EXPECT_FLOAT_EQ(cam.fieldOfView, 50);
}

TEST_F(CameraMotionTest, LeanMovesAFixedFractionPerFrameAndStopsWithin002) {
  auto& o = engine::SceneObject::create("Lean");
  auto& lean = o.addComponent<AnimateLean>();
  lean.SetLean({1, -1});
  frames(1, 0.5f);
  EXPECT_NEAR(lean.actualLean.x, 0.125f, 1e-5f);  // not scaled by the frame time
  EXPECT_NEAR(lean.actualLean.y, -0.125f, 1e-5f);
  frames(200, 0.01f);
  // It stops at the first step that brings it within 0.02: between 0.02 x 0.875 and 0.02 short.
  EXPECT_GT(1 - lean.actualLean.x, 0.0174f) << "never reaches the target";
  EXPECT_LE(1 - lean.actualLean.x, 0.02f);
  const float stopped = lean.actualLean.x;
  frames(10, 0.01f);
  EXPECT_FLOAT_EQ(lean.actualLean.x, stopped);
}

TEST_F(CameraMotionTest, CameraLevelReturnsToItsRestPositionInEveryAxis) {
  auto& o = engine::SceneObject::create("CamLevel");
  o.transform().setLocalPosition({0.1f, 0.8f, 0.2f});
  auto& level = o.addComponent<AnimateCameraLevel>();
  frames(1, 0.02f);
  o.transform().setLocalPosition({1, 0, -1});
  for (int i = 0; i < 60; ++i) {
    level.UpdateLevel(0);
    rt.frame(0.05f);
  }
  EXPECT_NEAR(o.transform().localPosition().x, 0.1f, 1e-4f);
  EXPECT_NEAR(o.transform().localPosition().y, 0.8f, 1e-4f);
  EXPECT_NEAR(o.transform().localPosition().z, 0.2f, 1e-4f);
}

class StatusEffectsTest : public ModularRigTest {};

TEST_F(StatusEffectsTest, LeanAndCameraHeightPerStatus) {
  spawnPlayer({0, 0, 0}, 0, false);
  struct Case {
    Status status;
    engine::Vec2 lean;
    float level;  // below the rest height
  };
  const float crouch = (1.0f - 2.0f) * 0.5f;
  for (const Case& c : {Case{Status::idle, {0, 0}, 0}, Case{Status::crouching, {0, 0}, crouch},
                        Case{Status::sliding, {0, -1}, crouch}, Case{Status::vaulting, {0, 1}, crouch},
                        Case{Status::climbingLedge, {0, 1}, crouch}, Case{Status::wallRunning, {0, 0}, 0},
                        Case{Status::underwaterSwimming, {0, 0}, crouch}, Case{Status::surfaceSwimming, {0, 0}, 0}}) {
    controller->status = c.status;
    controller->UpdateLean();
    EXPECT_EQ(lean->lean, c.lean) << static_cast<int>(c.status);
    for (int i = 0; i < 40; ++i) {
      controller->status = c.status;
      controller->UpdateCamLevel();
      rt.frame(kDt);
    }
    EXPECT_NEAR(camLevel->transform().localPosition().y, 0.8f + c.level, 1e-3f) << static_cast<int>(c.status);
  }
}

}  // namespace
