/*
 * Describes the fields and the Interact method for reflection, and turns a use into one invocation
 * of onInteract.
 */
#include "game/interaction/interactable.h"

#include "engine/core/builder.h"

GW_DEFINE_TYPE(Interactable) {
  t.field("interactRange", &Interactable::interactRange);
  t.field("description", &Interactable::description);
  t.field("onInteract", &Interactable::onInteract);
  t.method("Interact", &Interactable::Interact);
}

void Interactable::Interact() { onInteract.invoke(); }
