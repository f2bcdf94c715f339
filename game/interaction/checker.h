#pragma once
// A trigger volume in front of a door: while the player stands in it the door may be slammed open.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace Tessik {

class GeneralInteractable;

class Checker : public engine::Component {
 public:
  GW_REFLECT(Checker);

  // The door among its parents, found on the first frame.
  engine::Ref<GeneralInteractable> DoorRotation;
  // A collider tagged "Player" entered the volume (and has not left it).
  bool CanSlam = false;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;
  void triggerExited(engine::Collider& other) override;

  bool CheckSlam() const { return CanSlam; }
};

}  // namespace Tessik
