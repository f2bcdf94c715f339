#pragma once
// The car: enabled, it drives its rigid body from the input axes (steer, throttle) and the brake key
// with a simple vehicle model in each physics step: engine force along the car, brakes (and throttle
// against the motion) slow it to a stop, tyres take out sideways sliding, and the car turns about its
// upright axis at a rate set by its speed, wheel base and steering angle, at most as hard as
// `maxSideAcceleration` allows at that speed. Disabled, it is parked: the
// body is kinematic and still.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/input/key_code.h"

namespace engine {

class RigidBody;

class CarController : public Component {
 public:
  GW_REFLECT(CarController);

  float motorForce = 12000;  // newtons at full throttle
  float brakeForce = 20000;  // newtons
  float maxSpeed = 25;       // forwards, units per second; reversing is limited to a third of it
  float maxSteerAngle = 30;  // degrees
  float wheelBase = 2.6f;
  float maxSideAcceleration = 9;  // units per second squared: the tyres turn the car no harder
  float grip = 30;                // rate (per second) at which the tyres take out sideways speed
  float rollingDrag = 0.3f;       // rate (per second) at which a coasting car loses speed
  std::string steerAxis = "Horizontal";
  std::string throttleAxis = "Vertical";
  KeyCode brakeKey = KeyCode::Space;

  bool braking() const { return braking_; }
  // Speed along the car's forward direction (negative when reversing).
  float forwardSpeed() const;

  void activated() override;
  void deactivated() override;
  void physicsStep() override;

 private:
  RigidBody* body();

  Ref<RigidBody> body_;
  bool braking_ = false;
};

}  // namespace engine
