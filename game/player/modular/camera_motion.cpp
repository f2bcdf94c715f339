/*
 * Eases a camera's view angle, lean and height by covering a fraction of the remaining gap at a
 * time. SetFOV and SetLean just store a target that frame() then approaches, while UpdateLevel
 * moves the camera itself and so has to be called every frame.
 */
#include "game/player/modular/camera_motion.h"

#include <cmath>

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"

GW_DEFINE_TYPE(AnimateFOV) {
  t.field("adjustToFOV", &AnimateFOV::adjustToFOV);
  t.field("adjustSpeed", &AnimateFOV::adjustSpeed);
  t.field("baseFOV", &AnimateFOV::baseFOV);
  t.field("cam", &AnimateFOV::cam);
}

GW_DEFINE_TYPE(AnimateLean) {
  t.field("lerpSpeed", &AnimateLean::lerpSpeed);
  t.field("lean", &AnimateLean::lean);
  t.field("actualLean", &AnimateLean::actualLean);
  t.field("ani", &AnimateLean::ani);
}

GW_DEFINE_TYPE(AnimateCameraLevel) {
  t.field("adjustSpeed", &AnimateCameraLevel::adjustSpeed);
  t.field("offset", &AnimateCameraLevel::offset);
  t.method("UpdateLevel", &AnimateCameraLevel::UpdateLevel);
}

void AnimateFOV::firstFrame() {
  cam = getComponent<engine::Camera>();
  if (cam) baseFOV = adjustToFOV = cam->fieldOfView;
}

// With a base of 60, a `fov` of 40 and a `speed` of 2, span is 1 and adjustSpeed 20; a 0.02 s
// frame then covers 0.4 of the gap, from 60 to 52.
void AnimateFOV::SetFOV(bool setTo, float fov, float speed) {
  const float span = speed * 0.5f;
  // A zero aim time would divide by zero; the view then jumps at once.
  adjustSpeed = span > 0 ? std::fabs(fov - baseFOV) / span : engine::kInfinity;
  adjustToFOV = setTo ? fov : baseFOV;
}

void AnimateFOV::frame() {
  if (!cam) return;
  cam->fieldOfView = engine::lerp(cam->fieldOfView, adjustToFOV, engine::clamp01(engine::deltaTime() * adjustSpeed));
}

void AnimateLean::firstFrame() { ani = getComponent<engine::AnimationController>(); }

void AnimateLean::SetLean(engine::Vec2 v) {
  if (v != lean) lean = v;
}

void AnimateLean::frame() {
  for (int axis = 0; axis < 2; ++axis) {
    // Gaps of 0.02 or less are left as they are, so the easing comes to rest.
    if (std::fabs(lean[axis] - actualLean[axis]) > 0.02f) {
      actualLean[axis] = engine::lerp(actualLean[axis], lean[axis], lerpSpeed);
    }
  }
  if (!ani) return;
  ani->setFloat("x", actualLean.x);
  ani->setFloat("y", actualLean.y);
}

// The rest position is read once, before any UpdateLevel, or a lowered camera would become the new
// rest.
void AnimateCameraLevel::firstFrame() { offset = transform().localPosition(); }

// With offset.y at 0.6, a level of -0.5 and adjustSpeed 15, a 0.02 s frame covers 0.3 of the gap,
// from 0.6 to 0.45.
void AnimateCameraLevel::UpdateLevel(float level) {
  const engine::Vec3 target = offset + engine::Vec3{0, level, 0};
  transform().setLocalPosition(
      engine::lerp(transform().localPosition(), target, engine::clamp01(engine::deltaTime() * adjustSpeed)));
}
