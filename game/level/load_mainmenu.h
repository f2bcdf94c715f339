#pragma once
// Direct return to the main menu, and quitting the game. The scene that holds it shows the banner on
// its first frame; the return removes it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class loadMainmenu : public engine::Component {
 public:
  GW_REFLECT(loadMainmenu);

  void firstFrame() override;

  void loadMenu();
  void quitGame();
};
