/*
 * Turns driver input into velocity and spin changes on a rigid body found on the object or a
 * parent. Each physics step splits the velocity into a part along the car and a part across it,
 * alters both, then sets the turn rate from the speed measured before those changes. Enabling and
 * disabling flip the body's kinematic flag, and the step does nothing while that flag is set.
 */
#include "engine/packages/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {
// Zero when the car points straight up or down; the step then sees no speed along or across.
Vec3 flatForward(const Transform& t) { return normalizedOrZero(withoutVertical(t.forward())); }
}  // namespace

GW_DEFINE_TYPE(CarController) {
  t.field("motorForce", &CarController::motorForce);
  t.field("brakeForce", &CarController::brakeForce);
  t.field("maxSpeed", &CarController::maxSpeed);
  t.field("maxSteerAngle", &CarController::maxSteerAngle);
  t.field("wheelBase", &CarController::wheelBase);
  t.field("maxSideAcceleration", &CarController::maxSideAcceleration);
  t.field("grip", &CarController::grip);
  t.field("rollingDrag", &CarController::rollingDrag);
  t.field("steerAxis", &CarController::steerAxis);
  t.field("throttleAxis", &CarController::throttleAxis);
  t.field("brakeKey", &CarController::brakeKey);
}

RigidBody* CarController::body() {
  if (!body_) body_ = object().getComponentInParent<RigidBody>();
  return body_.get();
}

// Reads the cached body without looking for it, so the result is 0 until body() has found one.
float CarController::forwardSpeed() const {
  const RigidBody* b = body_.get();
  return b ? glm::dot(b->velocity(), flatForward(transform())) : 0.0f;
}

void CarController::activated() {
  if (RigidBody* b = body()) b->isKinematic = false;
}

void CarController::deactivated() {
  braking_ = false;
  if (RigidBody* b = body()) {
    b->setVelocity(vec3::zero);
    b->setAngularVelocity(vec3::zero);
    b->isKinematic = true;
  }
}

void CarController::physicsStep() {
  RigidBody* b = body();
  if (!b || b->isKinematic) return;
  Input& in = Runtime::current().service<Input>();
  const float steer = std::clamp(in.getAxis(steerAxis), -1.0f, 1.0f);
  const float throttle = std::clamp(in.getAxis(throttleAxis), -1.0f, 1.0f);
  const float dt = deltaTime();
  const Vec3 forward = flatForward(transform());
  const Vec3 right(forward.z, 0, -forward.x);
  const Vec3 v = b->velocity();
  const float along = glm::dot(v, forward);
  const float across = glm::dot(v, right);
  // Turns a force into this step's speed change: 12000 N on a mass of 1200 over 0.02 s gives 0.2
  // units per second.
  const float perMass = dt / std::max(b->mass, 1e-3f);

  // Throttle against the motion brakes first; the car only reverses once it has stopped.
  const bool against = throttle * along < 0 && std::abs(along) > 0.1f;
  braking_ = in.key(brakeKey) || against;
  Vec3 change(0.0f);
  if (braking_) {
    // Capped at the current speed, so braking ends at zero and never pushes the car the other way.
    change -= forward * (std::copysign(std::min(std::abs(along), brakeForce * perMass), along));
  } else if (throttle != 0) {
    const float limit = throttle > 0 ? maxSpeed : maxSpeed / 3;
    if (std::abs(along) < limit) change += forward * (throttle * motorForce * perMass);
  } else {
    change -= forward * (along * (1 - std::exp(-rollingDrag * dt)));
  }
  // The exponential keeps the decay independent of step length: grip 30 over 0.02 s removes 1 -
  // exp(-0.6), about 45% of the sideways speed.
  change -= right * (across * (1 - std::exp(-grip * dt)));
  b->addForce(change, ForceMode::VelocityChange);

  // Bicycle model: yaw rate = speed / wheel base x tan(steering angle), limited so that the sideways
  // acceleration (speed x yaw rate) stays within what the tyres hold.
  const float steerRadians = glm::radians(steer * maxSteerAngle);
  // The sign of the speed carries through, so the same steering turns the car the other way in
  // reverse.
  float yawRate = along / std::max(wheelBase, 0.1f) * std::tan(steerRadians);
  // At speed 25 the default limit is 9 / 25 = 0.36 radians per second; the 0.1 floor avoids
  // dividing by zero at rest.
  const float limit = std::max(maxSideAcceleration, 0.0f) / std::max(std::abs(along), 0.1f);
  Vec3 spin = b->angularVelocity();
  // Only the upright part is replaced; pitch and roll stay as the physics left them.
  spin.y = std::clamp(yawRate, -limit, limit);
  b->setAngularVelocity(spin);
}

}  // namespace engine
