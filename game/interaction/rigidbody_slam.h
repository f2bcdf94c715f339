#pragma once
// On a rigid body (a thrown bottle): striking a door reports the contact impulse to it (a slammable
// door bursts open at its break impulse).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Tessik {

class RigidbodySlam : public engine::Component {
 public:
  GW_REFLECT(RigidbodySlam);

  void contactBegan(const engine::Contact& contact) override;
};

}  // namespace Tessik
