#pragma once
// A level's "Menu" button: back to the main menu 2 s after the press, with the reward flags raised just
// before the switch so that the menu's reward panel pays for the level.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

class loadMainMenu : public engine::Component {
 public:
  GW_REFLECT(loadMainMenu);

  void MainMenu();

 private:
  engine::Routine MenuAfterDelay();
};
