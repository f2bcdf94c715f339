#pragma once
// Direct return to the main menu, and quitting the game. (The banner it shows on its first frame and
// removes on the way out belongs to the ad manager, which this game does not have yet.)
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class loadMainmenu : public engine::Component {
 public:
  GW_REFLECT(loadMainmenu);

  void loadMenu();
  void quitGame();
};
