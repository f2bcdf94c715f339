#pragma once
// Ledges: the falling player grabs a ledge ahead at chest height and hangs there; pushing forward
// climbs it, back lets go, and a jump without forward pushes off backwards.
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/math/math.h"
#include "game/player/modular/movement_type.h"

class GrabLedgeMovement : public MovementType {
 public:
  GW_REFLECT(GrabLedgeMovement);

  engine::LayerMask ledgeLayer = engine::LayerMask::none();
  engine::Vec3 pushFrom{0, 0, 0};  // the point to climb to
  bool canGrabLedge = true;

  void Check(bool canInteract) override;
  void Movement() override;
};

class ClimbLedgeMovement : public MovementType {
 public:
  GW_REFLECT(ClimbLedgeMovement);

  engine::Ref<GrabLedgeMovement> grabLedge;

  void Movement() override;

 protected:
  void Registered() override;
};
