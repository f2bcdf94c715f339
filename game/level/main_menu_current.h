#pragma once
// A button that goes straight to the main menu.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class MainMenuCurrent : public engine::Component {
 public:
  GW_REFLECT(MainMenuCurrent);

  void mainMenuCurrent();
};
