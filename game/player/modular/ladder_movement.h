#pragma once
// Climbing a ladder on its front face (the face whose normal is the ladder object's forward axis):
// entered when all three rays ahead meet the ladder; forward and back climb, a jump pushes off, and
// at the top or the bottom a short forced move carries the player over or off.
#include "engine/core/layer_mask.h"
#include "engine/math/math.h"
#include "game/player/modular/movement_type.h"

class LadderMovement : public MovementType {
 public:
  GW_REFLECT(LadderMovement);

  engine::LayerMask ladderLayer = engine::LayerMask::none();
  engine::Vec3 ladderNormal{0, 0, 0};  // points into the ladder
  engine::Vec3 lastTouch{0, 0, 0};

  void Check(bool canInteract) override;
  void Movement() override;
};
