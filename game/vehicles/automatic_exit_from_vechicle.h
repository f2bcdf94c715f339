#pragma once
// A level's volume that takes the player out of the car they drive into it: the player's arrival
// raises vehicleEnter::autoExitBool, and the car leaves on its next frame.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class AutomaticExitFromVechicle : public engine::Component {
 public:
  GW_REFLECT(AutomaticExitFromVechicle);

  void triggerEntered(engine::Collider& other) override;
};
