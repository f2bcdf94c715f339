/*
 * Turns look input into a sway pose in two stages. frame() samples the mouse axes and stores them
 * through SetInputs(), and physicsStep() moves the object using whichever pair was stored last.
 * Every offset is measured from the local position that firstFrame() captures, so the gun must
 * already be in its resting place by then.
 */
#include "game/gunframework/hand_sway.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

GW_DEFINE_TYPE(HandSway) {
  t.base<InterpolatedTransformFull>();
  t.field("tiltAngle", &HandSway::tiltAngle);
  t.field("minAmount", &HandSway::minAmount);
  t.field("maxAmount", &HandSway::maxAmount);
  t.field("swaySmoothing", &HandSway::swaySmoothing);
  t.field("smoothRotation", &HandSway::smoothRotation);
  t.field("target", &HandSway::target);
  t.field("startingPos", &HandSway::startingPos);
  t.field("rawLook", &HandSway::rawLook);
  t.field("look", &HandSway::look);
  t.field("swayMultiplier", &HandSway::swayMultiplier);
  t.method("SetSwayMultiplier", &HandSway::SetSwayMultiplier);
}

void HandSway::SetSwayMultiplier(float s) { swayMultiplier = Clamp(s, 0, 1); }

// Position sway uses the normalised copy, so a fast flick pushes no further than a slow one; the
// tilt uses the raw value and grows with speed.
void HandSway::SetInputs(engine::Vec2 input) {
  look = input;
  rawLook = engine::normalizedOrZero(input);
}

float HandSway::Clamp(float amount, float min, float max) {
  // Below the least first, then above the most: swapped limits give one of them, never a fault.
  if (amount < min) return min;
  if (amount > max) return max;
  return amount;
}

void HandSway::firstFrame() {
  InterpolatedTransformFull::firstFrame();
  startingPos = transform().localPosition();
}

void HandSway::frame() {
  InterpolatedTransformFull::frame();
  engine::Input& in = engine::Runtime::current().service<engine::Input>();
  SetInputs({in.getAxis("Mouse X"), in.getAxis("Mouse Y")});
}

void HandSway::physicsStep() {
  InterpolatedTransformFull::physicsStep();
  // Squaring softens low settings: a multiplier of 0.5 leaves a quarter of the sway.
  const float m = swayMultiplier * swayMultiplier;
  const float step = engine::fixedDeltaTime();
  // With the default amounts and m = 1, a look straight along x gives an offset of -0.025, inside
  // the 0.075 limit.
  const engine::Vec3 offset{Clamp(-m * rawLook.x * minAmount, -maxAmount, maxAmount),
                            Clamp(-m * rawLook.y * minAmount, -maxAmount, maxAmount), 0};
  engine::Transform& own = transform();
  // The clamped blend factor keeps a long step from overshooting the goal; a 0.02 s step closes
  // 0.055 of the gap.
  own.setLocalPosition(engine::lerp(own.localPosition(), startingPos + offset, Clamp(step * swaySmoothing, 0, 1)));
  target = engine::eulerToQuat({m * tiltAngle * look.y, 0, m * look.x * tiltAngle});
  own.setLocalRotation(engine::slerp(own.localRotation(), target, step * smoothRotation));
}
