#pragma once
// Lets a modular gun lag behind and tilt with the look input. Each physics step the gun's local position
// eases towards its first-frame position pushed against the look direction, and its local rotation eases
// towards a tilt that follows the look; both scale with the square of the sway multiplier, which is 0
// until the gun controller raises it, so a gun that was never given a multiplier does not sway at all.
// It is an interpolated transform: each hook first runs the interpolation's own behaviour, so the sway
// is drawn smoothly between physics steps (the object needs its own InterpolatedTransformUpdater).
#include "engine/core/reflect.h"
#include "engine/math/math.h"
#include "game/player/modular/interpolation.h"

class HandSway : public InterpolatedTransformFull {
 public:
  GW_REFLECT(HandSway);

  float tiltAngle = 4.25f;      // degrees of tilt per unit of look input
  float minAmount = 0.025f;     // position sway per unit of look input
  float maxAmount = 0.075f;     // largest position sway on each axis
  float swaySmoothing = 2.75f;  // position follow rate, per second
  float smoothRotation = 1.5f;  // rotation follow rate, per second
  engine::Quat target{1, 0, 0, 0};
  engine::Vec3 startingPos{0, 0, 0};
  engine::Vec2 rawLook{0, 0};  // the look input, normalised (zero stays zero)
  engine::Vec2 look{0, 0};     // the look input as read
  float swayMultiplier = 0;    // kept in 0 … 1

  // Clamps `s` into 0 … 1; the sway grows with its square.
  void SetSwayMultiplier(float s);
  // Feeds a look vector as if it had been read this frame.
  void SetInputs(engine::Vec2 input);
  static float Clamp(float amount, float min, float max);

  void firstFrame() override;
  void frame() override;
  void physicsStep() override;
};
