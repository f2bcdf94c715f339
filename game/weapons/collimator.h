#pragma once
// The red-dot overlay of a weapon: hidden on its first frame, then shown and hidden by the weapon's
// animation events (ShowCollimator / HideCollimator of the weapon in hand).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class Collimator : public engine::Component {
 public:
  GW_REFLECT(Collimator);
  void firstFrame() override;
};
