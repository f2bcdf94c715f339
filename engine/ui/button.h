#pragma once
// Buttons: a click on an interactable button calls its `onClick` list (scene-bound calls by name and
// listeners).
#include "engine/core/event_list.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  GW_REFLECT(Button);

  EventList<> onClick;

  void pointerClick(const PointerEvent& e) override;
};

}  // namespace engine
