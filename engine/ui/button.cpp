/*
 * Exposes the click list beside the Selectable fields and invokes it from pointerClick while
 * isInteractable() holds.
 */
#include "engine/ui/button.h"

#include "engine/core/builder.h"

namespace engine {

GW_DEFINE_TYPE(Button) {
  t.base<Selectable>();
  t.field("onClick", &Button::onClick);
}

void Button::pointerClick(const PointerEvent&) {
  if (isInteractable()) onClick.invoke();
}

}  // namespace engine
