#pragma once
// A level's "Menu" button: back to the main menu 2 s after the press, with the reward flags raised just
// before the switch so that the menu's reward panel pays for the level.
#include "engine/reflect/reflect.h"
#include "engine/scene/component.h"
#include "engine/time/routine.h"

class loadMainMenu : public engine::Component {
 public:
  GW_REFLECT(loadMainMenu);

  void MainMenu();

 private:
  engine::Routine MenuAfterDelay();
};
