#pragma once
// Running along a wall: entered when the falling player has a wall right beside it. Gravity is off at
// first and ramps up over `wallrunMinimum`; holding forward keeps it at a quarter. A wall jump pushes
// away from the wall once `wallrunMinimum` has passed.
#include "engine/core/layer_mask.h"
#include "engine/math/math.h"
#include "game/player/modular/movement_type.h"

class WallrunMovement : public MovementType {
 public:
  GW_REFLECT(WallrunMovement);

  engine::LayerMask wallrunLayer = engine::LayerMask::none();
  float wallrunMinimum = 0.2f;
  engine::Vec3 wallNormal{0, 0, 0};  // the run direction along the wall
  float wallrunTime = 0;
  int wallDir = 1;

  void Check(bool canInteract) override;
  void Movement() override;
  int getWallDir() const { return wallDir; }
};
