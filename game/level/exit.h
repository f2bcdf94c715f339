#pragma once
// The device's back key quits the game.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class Exit : public engine::Component {
 public:
  GW_REFLECT(Exit);

  void frame() override;
};
