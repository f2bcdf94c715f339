#pragma once
// Sliding: started by pressing crouch while sprinting (a controlled slide), or forced by ground steeper
// than the controller's slope limit. The slide speeds up downhill, slows on the flat and ends in a
// crouch, a stand or, when the player still sprints, a sprint.
#include "engine/core/reflect.h"
#include "engine/math/math.h"
#include "game/player/modular/movement_type.h"

struct FloatRange {
  GW_REFLECT(FloatRange);
  float min = 0;
  float max = 0;
};

class SlidingMovement : public MovementType {
 public:
  GW_REFLECT(SlidingMovement);

  FloatRange slideSpeed{7, 12};
  bool controlledSlide = false;
  float slideLimit = 0;
  float slideTime = 0;
  float slideBlendTime = 0.222f;
  float slideDownward = 0;
  engine::Vec3 groundPos{0, 0, 0};
  engine::Vec3 slideDir{0, 0, 0};

  bool canSlide() const;
  void Check(bool canInteract) override;
  void Movement() override;

 protected:
  void Registered() override;
};
