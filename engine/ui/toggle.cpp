/*
 * Holds the state and mirrors it in the enabled flag of the graphic, again on activation.
 */
#include "engine/ui/toggle.h"

#include "engine/core/builder.h"
#include "engine/ui/graphic.h"

namespace engine {

GW_DEFINE_TYPE(Toggle) {
  t.base<Selectable>();
  t.field("isOn", &Toggle::isOn_);
  t.field("onValueChanged", &Toggle::onValueChanged);
  t.field("graphic", &Toggle::graphic);
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  // State and graphic change before listeners run, so a listener that reads isOn() sees the new
  // value.
  setIsOnWithoutNotify(on);
  onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  updateGraphic();
}

void Toggle::activated() { updateGraphic(); }

void Toggle::updateGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::pointerClick(const PointerEvent&) {
  if (isInteractable()) setIsOn(!isOn_);
}

}  // namespace engine
