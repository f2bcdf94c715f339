#pragma once
// The base of the widgets a player operates (buttons, sliders, toggles). A widget is interactable when
// its flag is set, it is enabled, and every canvas group above allows interaction; one that is not
// swallows pointer events without acting on them.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
 public:
  GW_REFLECT(Selectable);

  bool interactable = true;
  // A sprite drawn over the widget while it cannot be used (a lock on a level not yet open); empty =
  // none.
  std::string disabledIcon;

  bool isInteractable() const;
  // A pointer is held on it (for drawing the pressed look).
  bool isPressed() const { return pressed_ && isInteractable(); }

  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;
  void deactivated() override;

 private:
  bool pressed_ = false;
};

}  // namespace engine
