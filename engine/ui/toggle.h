#pragma once
// Toggles: an on/off state. setIsOn calls `onValueChanged` only when the state actually changes, so
// that setting it every frame notifies once. A click on an interactable toggle flips it. The
// `graphic` (a check mark), when given, is shown while on.
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
 public:
  GW_REFLECT(Toggle);

  EventList<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void activated() override;
  void pointerClick(const PointerEvent& e) override;

 private:
  void updateGraphic();
  bool isOn_ = true;
};

}  // namespace engine
