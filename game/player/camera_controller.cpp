#include "game/player/camera_controller.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/fx/camera.h"
#include "engine/input/input.h"
#include "engine/math/random.h"

GW_DEFINE_TYPE(CameraController) {
  t.field("playerBody", &CameraController::playerBody);
  t.field("mouseSensitivity", &CameraController::mouseSensitivity);
  t.field("activeObject", &CameraController::activeObject);
  t.field("shakePower", &CameraController::shakePower);
  t.field("shakeDuration", &CameraController::shakeDuration);
  t.field("mainCamera", &CameraController::mainCamera);
  t.field("slowdownAmount", &CameraController::slowdownAmount);
  t.field("canShake", &CameraController::canShake);
  t.field("startPosition", &CameraController::startPosition);
  t.field("initialDuration", &CameraController::initialDuration);
  t.field("xAxisClamp", &CameraController::xAxisClamp);
  t.method("RotateCameraAndShake", &CameraController::RotateCameraAndShake);
}

namespace {
// Explosions closer than this shake the camera.
constexpr float kShakeRadius = 25;
}  // namespace

void CameraController::created() {
  if (activeObject) activeObject->setActive(true);
  // The main camera is the camera on the object tagged "MainCamera". It is looked up by tag because the
  // rig's camera is created in the same batch as this component and may not have been activated yet.
  for (engine::SceneObject* tagged : engine::findAllWithTag("MainCamera")) {
    if (tagged->getComponent<engine::Camera>()) {
      mainCamera = &tagged->transform();
      break;
    }
  }
  if (mainCamera) startPosition = mainCamera->localPosition();
  initialDuration = shakeDuration;
}

void CameraController::frame() { RotateCameraAndShake(); }

void CameraController::RotateCameraAndShake() {
  const engine::ControllerDevice& pad = engine::Runtime::current().service<engine::Input>().activeDevice();
  const float sx = pad.rightStick.x;
  const float dy = pad.rightStick.y * mouseSensitivity;
  xAxisClamp -= dy;

  const engine::Vec3 own = transform().eulerAngles();
  // Past the limits the pitch snaps to straight down (90) or straight up (270).
  float pitch;
  if (xAxisClamp > 90) {
    xAxisClamp = 90;
    pitch = 90;
  } else if (xAxisClamp < -90) {
    xAxisClamp = -90;
    pitch = 270;
  } else {
    pitch = own.x - dy;
  }
  transform().setEulerAngles({pitch, own.y, 0});
  if (playerBody) {
    const engine::Vec3 body = playerBody->eulerAngles();
    playerBody->setEulerAngles({body.x, body.y + sx * mouseSensitivity, body.z});
  }

  const engine::Vec3 here = transform().position();
  for (engine::SceneObject* explosion : engine::findAllWithTag("Explosion")) {
    if (glm::distance(explosion->transform().position(), here) < kShakeRadius) canShake = true;
  }

  if (!canShake || !mainCamera) return;
  if (shakeDuration > 0) {
    mainCamera->setLocalPosition(startPosition + engine::random::insideUnitSphere() * shakePower);
    shakeDuration -= engine::deltaTime() * slowdownAmount;
  } else {
    canShake = false;
    shakeDuration = initialDuration;
    mainCamera->setLocalPosition(startPosition);
  }
}
