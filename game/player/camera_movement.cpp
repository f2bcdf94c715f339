/*
 * Builds the view from accumulated angles and not from the current rotation: each frame smooths
 * the mouse movement, adds it to _mouseAbsolute, clamps that and writes the rotations afresh from
 * the starting directions. Recoil routines feed the same accumulator, so a kick is clamped and
 * applied just like mouse movement.
 */
#include "game/player/camera_movement.h"

#include <algorithm>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

GW_DEFINE_TYPE(CameraMovement) {
  t.field("_mouseAbsolute", &CameraMovement::_mouseAbsolute);
  t.field("_smoothMouse", &CameraMovement::_smoothMouse);
  t.field("characterBody", &CameraMovement::characterBody);
  t.field("clampInDegrees", &CameraMovement::clampInDegrees);
  t.field("sensitivity", &CameraMovement::sensitivity);
  t.field("smoothing", &CameraMovement::smoothing);
  t.field("targetDirection", &CameraMovement::targetDirection);
  t.field("targetCharacterDirection", &CameraMovement::targetCharacterDirection);
}

void CameraMovement::firstFrame() {
  const engine::Vec3 own = transform().localEulerAngles();
  // The starting direction is the zero point: later angles, and the clamp limits, are measured
  // from it.
  targetDirection = {own.x, own.y};
  if (characterBody) {
    const engine::Vec3 body = characterBody->transform().localEulerAngles();
    targetCharacterDirection = {body.x, body.y};
  }
}

void CameraMovement::frame() {
  engine::Input& in = engine::Runtime::current().service<engine::Input>();
  in.setCursorLocked(true);
  in.setCursorVisible(false);

  const engine::Quat target = engine::eulerToQuat({targetDirection.x, targetDirection.y, 0});
  const engine::Quat bodyTarget = engine::eulerToQuat({targetCharacterDirection.x, targetCharacterDirection.y, 0});

  const engine::Vec2 delta{in.getAxisRaw("Mouse X"), in.getAxisRaw("Mouse Y")};
  // With sensitivity 2, smoothing 3 and one frame of movement 1, the target is 6 and the first
  // step 6 / 3 = 2; later steps shrink by a third each and add up to 6 degrees. Smoothing must not
  // be 0, as it is a divisor.
  _smoothMouse.x = engine::lerp(_smoothMouse.x, delta.x * sensitivity.x * smoothing.x, 1.0f / smoothing.x);
  _smoothMouse.y = engine::lerp(_smoothMouse.y, delta.y * sensitivity.y * smoothing.y, 1.0f / smoothing.y);
  _mouseAbsolute += _smoothMouse;

  // A range of 180 allows -90..90. The accumulator itself is clamped, so movement beyond the limit
  // is not stored up and turning back responds at once.
  if (clampInDegrees.x < 360)
    _mouseAbsolute.x = std::clamp(_mouseAbsolute.x, -clampInDegrees.x / 2, clampInDegrees.x / 2);
  if (clampInDegrees.y < 360)
    _mouseAbsolute.y = std::clamp(_mouseAbsolute.y, -clampInDegrees.y / 2, clampInDegrees.y / 2);

  // The minus sign makes a positive accumulated y look up.
  transform().setLocalRotation(engine::angleAxis(-_mouseAbsolute.y, target * engine::vec3::right) * target);
  if (characterBody) {
    characterBody->transform().setLocalRotation(engine::angleAxis(_mouseAbsolute.x, engine::vec3::up) * bodyTarget);
  } else {
    // Needs the pitch already set above, because world up is converted into this transform's
    // current axes before the yaw is applied.
    const engine::Vec3 localUp = transform().inverseTransformDirection(engine::vec3::up);
    transform().setLocalRotation(transform().localRotation() * engine::angleAxis(_mouseAbsolute.x, localUp));
  }
}

void CameraMovement::AddRecoil(engine::Vec3 recoil, float time) { startRoutine(RecoilKick(recoil, time)); }

engine::Routine CameraMovement::RecoilKick(engine::Vec3 recoil, float time) {
  float elapsed = 0;
  while (elapsed < time) {
    const float dt = engine::deltaTime();
    elapsed += dt;
    // Each frame adds its share dt / time. A kick of 2 over 0.1 s at 0.04 s frames adds 0.8 three
    // times, 2.4 in all, since the last frame is not cut short. A time of 0 never enters the loop,
    // so adds nothing.
    _mouseAbsolute += engine::Vec2{recoil.x, recoil.y} * dt / time;
    co_await engine::nextFrame();
  }
}
