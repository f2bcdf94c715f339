#pragma once
// The device's back key quits the game.
#include "engine/reflect/reflect.h"
#include "engine/scene/component.h"

class Exit : public engine::Component {
 public:
  GW_REFLECT(Exit);

  void frame() override;
};
