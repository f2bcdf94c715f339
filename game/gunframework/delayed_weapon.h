#pragma once
// Wind-up effects on a modular gun's model, beside its GunHandlerListener: every frame the listener
// passes on the controller's wind-up timer. A gun without wind-up (fireDelay 0) leaves them still.
//  - MinigunDelay spins the barrel cluster about its local x axis at up to maxSpinSpeed degrees per
//    second, in proportion to the wind-up.
//  - BowAndArrowDelay draws the string (top end, nocking point, bottom end) and pulls the nocking point
//    back from its rest z to zWhenPulled in proportion to the wind-up.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class DelayedWeapon : public engine::Component {
 public:
  GW_REFLECT(DelayedWeapon);

  float tillShooting = 0;

  void firstFrame() override;
  virtual void Delay(float t) { (void)t; }
};

class MinigunDelay : public DelayedWeapon {
 public:
  GW_REFLECT(MinigunDelay);

  engine::Ref<engine::Transform> minigunBarrel;
  float maxSpinSpeed = 90;
  float speed = 0;

  void Delay(float t) override;
  void frame() override;
};

class BowAndArrowDelay : public DelayedWeapon {
 public:
  GW_REFLECT(BowAndArrowDelay);

  engine::Ref<engine::Transform> TopStringPoint;
  engine::Ref<engine::Transform> StringPullBack;
  engine::Ref<engine::Transform> BottomStringPoint;
  float zWhenPulled = 0.45f;
  float startZ = 0;
  float percent = 0;
  engine::Ref<engine::LineRenderer> lr;

  void firstFrame() override;
  void Delay(float t) override;
  void frame() override;
};
