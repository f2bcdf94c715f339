/*
 * Remembers a press only if the widget was interactable when it began; release or deactivation
 * forgets it.
 */
#include "engine/ui/selectable.h"

#include "engine/core/builder.h"
#include "engine/ui/canvas.h"

namespace engine {

GW_DEFINE_TYPE(Selectable) {
  t.field("interactable", &Selectable::interactable);
  t.field("disabledIcon", &Selectable::disabledIcon);
}

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::interactableAt(object());
}

void Selectable::pointerDown(const PointerEvent&) { pressed_ = isInteractable(); }
void Selectable::pointerUp(const PointerEvent&) { pressed_ = false; }
// Without this, a widget deactivated while held could read as pressed once active again.
void Selectable::deactivated() { pressed_ = false; }

}  // namespace engine
