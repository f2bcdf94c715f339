#pragma once
// A practice target: it leans back in proportion to the damage taken so far (at most halfway) and
// swings upright again; when its health runs out it tips over (the animation float "hurt" goes to 1)
// and gets back up at full health BackUpTime seconds later.
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/gunframework/damageable.h"

namespace engine {
class AnimationController;
}

class TargetDamageable : public Damageable {
 public:
  GW_REFLECT(TargetDamageable);

  float BackUpTime = 2;
  engine::Ref<engine::AnimationController> ani;
  float hurt = 0;
  float previousHealth = 0;

  void firstFrame() override;
  void frame() override;
  void HurtTarget();
  void TargetDied();

 private:
  engine::Routine LieDownAndGetUp();
};
