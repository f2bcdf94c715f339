#pragma once
// The plain interactable of the modular player framework (ammunition boxes, switches): something within
// interactRange that the interaction ray selects, shows `description` for and uses. Its presence also
// keeps the shots of the weapon in hand from pushing its rigid body.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/reflect.h"

class Interactable : public engine::Component {
 public:
  GW_REFLECT(Interactable);

  float interactRange = 3;
  std::string description;
  engine::EventList<> onInteract;

  virtual void Interact();
};
