/*
 * Draws objects between physics steps by keeping their last two recorded states in two slots and
 * blending them each frame. In a physics step the controller stamps the time, the object is put
 * back to its newest recorded state, other components move it, and the updater records the result.
 * Changing the execution orders breaks this cycle.
 */
#include "game/player/modular/interpolation.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

GW_DEFINE_TYPE(InterpolationController) {}

GW_DEFINE_TYPE(InterpolatedTransform) {
  t.method("ForgetPreviousTransforms", &InterpolatedTransform::ForgetPreviousTransforms);
  t.method("LateFixedUpdate", &InterpolatedTransform::LateFixedUpdate);
}

GW_DEFINE_TYPE(InterpolatedTransformFull) { t.base<InterpolatedTransform>(); }

GW_DEFINE_TYPE(InterpolatedTransformUpdater) {
  t.field("m_interpolatedTransform", &InterpolatedTransformUpdater::m_interpolatedTransform);
}

void InterpolationController::firstFrame() {
  m_lastFixedUpdateTimes[0] = m_lastFixedUpdateTimes[1] = 0;
  m_newTimeIndex = 0;
}

// Flipping the index first makes the new time overwrite the older slot, so the previous step's
// time survives for frame().
void InterpolationController::physicsStep() {
  m_newTimeIndex = m_newTimeIndex == 0 ? 1 : 0;
  m_lastFixedUpdateTimes[m_newTimeIndex] = engine::fixedTime();
}

void InterpolationController::frame() {
  const float newer = m_lastFixedUpdateTimes[m_newTimeIndex];
  const float older = m_lastFixedUpdateTimes[m_newTimeIndex == 0 ? 1 : 0];
  // With steps at 1.00 and 1.02 and a game time of 1.03, the factor is 0.5. Equal times would
  // divide by zero, so the newest state is shown instead.
  m_interpolationFactor = newer == older ? 1.0f : (engine::gameTime() - newer) / (newer - older);
}

void InterpolatedTransform::activated() { ForgetPreviousTransforms(); }

// With both slots equal, the blend gives the same position whatever the factor, so the object does
// not glide in from an old place.
void InterpolatedTransform::ForgetPreviousTransforms() {
  m_lastPositions[0] = m_lastPositions[1] = transform().position();
  m_newTransformIndex = 0;
}

void InterpolatedTransform::ResetPositionTo(engine::Vec3 resetTo) { startRoutine(ResetRoutine(resetTo)); }

engine::Routine InterpolatedTransform::ResetRoutine(engine::Vec3 resetTo) {
  // The position has to be set first, because ForgetPreviousTransforms reads it back from the
  // transform.
  transform().setPosition(resetTo);
  ForgetPreviousTransforms();
  co_await engine::endOfFrame();
}

// frame() leaves the object at a blended position; without this the next step would start from
// there and lose part of the movement.
void InterpolatedTransform::physicsStep() { transform().setPosition(m_lastPositions[m_newTransformIndex]); }

void InterpolatedTransform::LateFixedUpdate() {
  m_newTransformIndex = OldTransformIndex();
  m_lastPositions[m_newTransformIndex] = transform().position();
}

engine::Vec3 InterpolatedTransform::InterpolatedPosition() const {
  // A factor of 0 shows the older position and 1 the newer, so the picture trails the simulation
  // by up to one step.
  return engine::lerp(m_lastPositions[OldTransformIndex()], m_lastPositions[m_newTransformIndex],
                      engine::clamp01(InterpolationController::InterpolationFactor()));
}

void InterpolatedTransform::frame() { transform().setPosition(InterpolatedPosition()); }

void InterpolatedTransformFull::firstFrame() { m_lastData[0] = m_lastData[1] = GetCurrentData(); }

TransformData InterpolatedTransformFull::GetCurrentData() const { return TransformData(transform()); }

void InterpolatedTransformFull::ForgetPreviousTransforms() {
  m_lastData[0] = m_lastData[1] = GetCurrentData();
  m_newTransformIndex = 0;
}

void InterpolatedTransformFull::ResetPositionTo(engine::Vec3 resetTo) {
  ForgetPreviousTransforms();
  transform().setLocalPosition(resetTo);
  // The slots are filled again because the call above recorded the place before the move.
  m_lastData[0] = m_lastData[1] = GetCurrentData();
}

void InterpolatedTransformFull::physicsStep() {
  TransformHelper::SetLocalTransformData(transform(), m_lastData[m_newTransformIndex]);
}

void InterpolatedTransformFull::LateFixedUpdate() {
  m_newTransformIndex = OldTransformIndex();
  m_lastData[m_newTransformIndex] = GetCurrentData();
}

void InterpolatedTransformFull::frame() {
  const TransformData& newer = m_lastData[m_newTransformIndex];
  const TransformData& older = m_lastData[OldTransformIndex()];
  const float f = InterpolationController::InterpolationFactor();
  transform().setLocalPosition(engine::lerp(older.position, newer.position, engine::clamp01(f)));
  // Rotations are blended as quaternions; blending the angles as plain numbers would take 350 to
  // 10 degrees through 180.
  transform().setLocalRotation(
      engine::slerp(engine::eulerToQuat(older.eulerAngles), engine::eulerToQuat(newer.eulerAngles), f));
}

void InterpolatedTransformUpdater::created() { m_interpolatedTransform = getComponent<InterpolatedTransform>(); }

void InterpolatedTransformUpdater::physicsStep() {
  if (m_interpolatedTransform) m_interpolatedTransform->LateFixedUpdate();
}
