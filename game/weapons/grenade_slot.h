#pragma once
// The grenades the player has left, shown next to the ammunition label.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/gui.h"

class GrenadeSlot : public engine::Component {
 public:
  GW_REFLECT(GrenadeSlot);

  int grenadeQuantity = 0;
  engine::GuiStyle mystyle;

  void firstFrame() override;
  void drawGui(engine::Gui& gui) override;
};
