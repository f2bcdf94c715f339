#include "game/level/load_mainmenu.h"

#include "engine/log/log.h"
#include "engine/packages/device.h"
#include "engine/reflect/builder.h"
#include "engine/time/runtime.h"
#include "game/level/level_end.h"

GW_DEFINE_TYPE(loadMainmenu) {
  t.method("loadMenu", &loadMainmenu::loadMenu);
  t.method("quitGame", &loadMainmenu::quitGame);
}

void loadMainmenu::loadMenu() { returnToMainMenu(); }

void loadMainmenu::quitGame() {
  engine::Runtime::current().service<engine::Device>().quitApplication();
  engine::log::debug("Application quit ho gai");
}
