#pragma once
// The grenades the player has left, shown next to the ammunition label while the grenade button is
// (the button goes with the on-screen controls, as when the player drives a car).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/gui.h"

namespace engine {
class SceneObject;
}

class GrenadeSlot : public engine::Component {
 public:
  GW_REFLECT(GrenadeSlot);

  int grenadeQuantity = 0;
  // The button that throws; unset, InputHost's "GrenadeButton" is taken at the first frame.
  engine::Ref<engine::SceneObject> grenadeButton;
  engine::GuiStyle mystyle;

  void firstFrame() override;
  void drawGui(engine::Gui& gui) override;
};
