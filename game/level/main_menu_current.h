#pragma once
// A button that goes straight to the main menu.
#include "engine/reflect/reflect.h"
#include "engine/scene/component.h"

class MainMenuCurrent : public engine::Component {
 public:
  GW_REFLECT(MainMenuCurrent);

  void mainMenuCurrent();
};
