// The look controllers: right-stick pitch and yaw with their sentinels, the explosion shake, mouse look
// with clamping and recoil, and the camera adjuster's easing.
#include "engine/fx/camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/player/camera_adjust.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_movement.h"
#include "support/engine_test.h"

namespace {

constexpr float kDt = 0.05f;

// Player > CameraHolder (CameraController) > MainCamera, as in the player rig.
class CameraControllerTest : public gwtest::EngineTest {
 protected:
  void SetUp() override {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    auto root = engine::SceneObject::createDetached("Player");
    auto& holder = root->adoptChild(engine::SceneObject::createDetached("CameraHolder"));
    auto& cam = holder.adoptChild(engine::SceneObject::createDetached("MainCamera"));
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, 0.1f, 0});
    cam.addComponent<engine::Camera>();
    marker = &root->adoptChild(engine::SceneObject::createDetached("Marker"));
    marker->setActiveSelfDetached(false);
    look = &holder.addComponent<CameraController>();
    look->playerBody = &root->transform();
    look->mouseSensitivity = 2;
    look->activeObject = marker;
    look->shakePower = 0.1f;
    look->shakeDuration = 0.2f;
    look->slowdownAmount = 1;
    player = &rt.scene().adopt(std::move(root));
    camera = &cam.transform();
  }

  engine::ScriptedInput* input = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* marker = nullptr;
  engine::Transform* camera = nullptr;
  CameraController* look = nullptr;
};

TEST_F(CameraControllerTest, CreationActivatesItsObjectAndRemembersTheCamera) {
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(look->mainCamera.get(), camera);
  EXPECT_EQ(look->startPosition, (engine::Vec3{0, 0.1f, 0}));
  EXPECT_EQ(look->initialDuration, 0.2f);
}

TEST_F(CameraControllerTest, PitchFollowsTheStickAndSnapsToTheSentinelsPastTheLimits) {
  struct Case {
    float stickY;
    int frames;
    float clamp;  // xAxisClamp after the frames
    float pitch;  // read back in [0, 360)
  };
  // Sensitivity 2: each frame moves the pitch by 2 x stick. Past +90 the view looks straight down
  // (90), past -90 straight up (270).
  const Case cases[] = {
      {-1, 5, 10, 10}, {1, 5, -10, 350}, {-1, 50, 90, 90}, {1, 50, -90, 270}, {0.5f, 3, -3, 357},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stickY << " x " << c.frames);
    look->xAxisClamp = 0;
    look->transform().setEulerAngles({0, 0, 0});
    input->device().rightStick.y = c.stickY;
    frames(c.frames, kDt);
    input->device().rightStick.y = 0;
    EXPECT_NEAR(look->xAxisClamp, c.clamp, 1e-3f);
    EXPECT_NEAR(look->transform().eulerAngles().x, c.pitch, 1e-2f);
    // Roll is cleared (at the two sentinels the read-back of yaw and roll is degenerate).
    if (c.pitch != 90 && c.pitch != 270) {
      EXPECT_NEAR(look->transform().eulerAngles().z, 0, 1e-3f);
    }
  }
}

TEST_F(CameraControllerTest, TheStickYawsTheBodyWithoutALimit) {
  input->device().rightStick.x = 1;
  frames(100, kDt);  // 2 degrees a frame: 200 degrees past a full turn
  EXPECT_NEAR(player->transform().eulerAngles().y, 200, 1e-2f);
}

TEST_F(CameraControllerTest, AnExplosionCloserThan25ShakesTheCameraForItsDuration) {
  struct Case {
    float distance;
    bool shakes;
  };
  for (const Case& c : {Case{24.9f, true}, Case{25, false}}) {
    SCOPED_TRACE(c.distance);
    auto& explosion = engine::SceneObject::create("Explosion");
    explosion.setTag("Explosion");
    explosion.transform().setPosition({c.distance, 0, 0});
    frames(1, kDt);
    EXPECT_EQ(look->canShake, c.shakes);
    engine::destroy(explosion);
    frames(1, kDt);
    if (!c.shakes) {
      EXPECT_EQ(camera->localPosition(), look->startPosition);
      continue;
    }
    // Shaking: within shakePower of the rest position, while the 0.2 s budget lasts.
    EXPECT_LE(glm::distance(camera->localPosition(), look->startPosition), 0.1f + 1e-5f);
    EXPECT_TRUE(look->canShake);
    frames(5, kDt);  // the budget runs out at 0.05 s a frame
    EXPECT_FALSE(look->canShake);
    EXPECT_EQ(look->shakeDuration, 0.2f);
    EXPECT_EQ(camera->localPosition(), look->startPosition);
  }
}

TEST_F(CameraControllerTest, AShakeStartedFromOutsideRestoresTheInitialDuration) {
  look->shakePower = 0.6f;
  look->shakeDuration = 0.5f;
  look->canShake = true;
  runFor(0.6f, kDt);
  EXPECT_FALSE(look->canShake);
  EXPECT_EQ(look->shakeDuration, 0.2f);
}

class CameraMovementTest : public gwtest::EngineTest {
 protected:
  void SetUp() override {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    body = &engine::SceneObject::create("Body");
    auto& eye = engine::SceneObject::create("Eye", body);
    look = &eye.addComponent<CameraMovement>();
    look->characterBody = body;
    frames(1, kDt);
  }

  engine::ScriptedInput* input = nullptr;
  engine::SceneObject* body = nullptr;
  CameraMovement* look = nullptr;
};

TEST_F(CameraMovementTest, YawIsFreeAndPitchStaysWithinNinetyByDefault) {
  // 100 pixels a frame is 10 axis units: 60 degrees a frame (delta x sensitivity x smoothing) once the
  // smoothing has caught up.
  for (int i = 0; i < 60; ++i) {
    input->moveMouse({100, 100});
    frames(1, kDt);
  }
  EXPECT_GT(look->_mouseAbsolute.x, 1000);
  EXPECT_EQ(look->_mouseAbsolute.y, 90);
  EXPECT_TRUE(rt.service<engine::Input>().cursorLocked());
  EXPECT_FALSE(rt.service<engine::Input>().cursorVisible());
  // The body takes the yaw, the eye the pitch.
  const engine::Quat yaw = engine::angleAxis(look->_mouseAbsolute.x, engine::vec3::up);
  EXPECT_NEAR(engine::angleDegrees(body->transform().localRotation(), yaw), 0, 1e-2f);
  EXPECT_NEAR(look->transform().localEulerAngles().x, 270, 1e-2f);
}

TEST_F(CameraMovementTest, AClampBelow360LimitsTheYawToHalfEachWay) {
  look->clampInDegrees = {90, 60};
  for (int i = 0; i < 30; ++i) {
    input->moveMouse({-100, -100});
    frames(1, kDt);
  }
  EXPECT_EQ(look->_mouseAbsolute.x, -45);
  EXPECT_EQ(look->_mouseAbsolute.y, -30);
}

TEST_F(CameraMovementTest, RecoilAddsUpOverItsTimeAndIsNotTakenBack) {
  // 1/16 s frames: a 0.5 s kick takes exactly eight steps of an eighth each.
  constexpr float dt = 0.0625f;
  frames(1, dt);
  look->AddRecoil({4, 2, 7}, 0.5f);
  // The first step runs in the call's frame.
  EXPECT_EQ(look->_mouseAbsolute, (engine::Vec2{0.5f, 0.25f}));
  runFor(0.25f, dt);
  EXPECT_EQ(look->_mouseAbsolute, (engine::Vec2{2.5f, 1.25f}));
  look->AddRecoil({4, 2, 0}, 0.5f);  // a second kick runs alongside
  runFor(1, dt);
  EXPECT_EQ(look->_mouseAbsolute, (engine::Vec2{8, 4}));
  runFor(0.5f, dt);
  EXPECT_EQ(look->_mouseAbsolute, (engine::Vec2{8, 4}));
}

TEST_F(CameraMovementTest, TheZOfARecoilIsIgnored) {
  std::vector<engine::Vec2> results;
  for (float z : {0.0f, 5.0f}) {
    look->_mouseAbsolute = {0, 0};
    look->AddRecoil({3, 1, z}, 0.3f);
    runFor(0.5f, kDt);
    results.push_back(look->_mouseAbsolute);
  }
  EXPECT_EQ(results[0], results[1]);
}

class CameraAdjustTest : public gwtest::EngineTest {};

TEST_F(CameraAdjustTest, EasesTowardsTheOffsetInItsParentsSpace) {
  auto& parent = engine::SceneObject::create("Overlay");
  parent.transform().setEulerAngles({0, 90, 0});  // the parent's +x is the world's -z
  auto& cam = engine::SceneObject::create("ScopeCamera", &parent);
  cam.transform().setLocalPosition({0, 1, 0});
  struct Case {
    float speed;
    float fraction;  // of the way covered in one 0.05 s step
  };
  for (const Case& c : {Case{0, 0}, Case{10, 0.5f}, Case{40, 1}}) {
    SCOPED_TRACE(c.speed);
    cam.transform().setLocalPosition({0, 1, 0});
    CameraAdjust adjust(cam.transform());
    EXPECT_EQ(adjust.localPos, (engine::Vec3{0, 1, 0}));
    frames(1, kDt);
    adjust.UpdateAdjust({0, 0, -2}, c.speed);  // 2 along the world's -z: the parent's +x
    EXPECT_NEAR(cam.transform().localPosition().x, 2 * c.fraction, 1e-4f);
    EXPECT_NEAR(cam.transform().localPosition().y, 1, 1e-4f);
    EXPECT_NEAR(cam.transform().localPosition().z, 0, 1e-4f);
  }
}

}  // namespace
