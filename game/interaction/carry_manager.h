#pragma once
// The one item the player carries (a fuel can, a bottle), or none. While it is set no other item can
// be picked up; the weapon in hand shakes the camera and the generator refuels from it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace Tessik {

class InspectManager;

class CarryManager : public engine::Component {
 public:
  GW_REFLECT(CarryManager);

  static inline engine::Static<engine::Ref<InspectManager>> Carried{nullptr};
};

}  // namespace Tessik
