#pragma once
// On the player's capsule controller: running into a door reports the controller's speed to it (a
// slammable door bursts open at its break speed).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Tessik {

class CharacterControllerSlam : public engine::Component {
 public:
  GW_REFLECT(CharacterControllerSlam);

  void controllerHit(const engine::ControllerHit& hit) override;
};

}  // namespace Tessik
