/*
 * Moves a transform a fraction of the way to its target per call, so the motion slows as it gets
 * near.
 */
#include "game/player/camera_adjust.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/transform.h"

GW_DEFINE_TYPE(CameraAdjust) {
  t.field("camTrans", &CameraAdjust::camTrans);
  t.field("localPos", &CameraAdjust::localPos);
}

CameraAdjust::CameraAdjust(engine::Transform& t) : camTrans(t), localPos(t.localPosition()) {}

void CameraAdjust::UpdateAdjust(engine::Vec3 adjust, float adjustSpeed) {
  if (!camTrans) return;
  engine::Transform& moved = *camTrans;
  const engine::Transform* parent = moved.parent();
  // Without a parent, local and world axes coincide and adjust is used unchanged.
  const engine::Vec3 target = localPos + (parent ? parent->inverseTransformDirection(adjust) : adjust);
  // A 0.02 s frame at speed 10 covers 0.2 of the remaining gap; the clamp stops a long frame from
  // overshooting.
  moved.setLocalPosition(
      engine::lerp(moved.localPosition(), target, engine::clamp01(engine::deltaTime() * adjustSpeed)));
}
