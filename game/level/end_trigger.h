#pragma once
// The end point of a level: the player walking in raises the reward flags and returns to the main menu
// at once (no panel, and the next level is not stored as reached).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class EndTrigger : public engine::Component {
 public:
  GW_REFLECT(EndTrigger);

  void triggerEntered(engine::Collider& other) override;
};
