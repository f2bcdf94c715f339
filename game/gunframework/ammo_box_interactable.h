#pragma once
// An ammunition box of the modular player: using it refills every gun the gun controller carries.
#include "engine/core/reflect.h"
#include "game/interaction/interactable.h"

class AmmoBoxInteractable : public Interactable {
 public:
  GW_REFLECT(AmmoBoxInteractable);

  void firstFrame() override;
};
