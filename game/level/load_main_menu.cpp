/*
 * Returns to the main menu through a routine, so the level keeps running between the press and the
 * switch.
 */
#include "game/level/load_main_menu.h"

#include "engine/core/builder.h"
#include "game/level/level_end.h"

GW_DEFINE_TYPE(loadMainMenu) { t.method("MainMenu", &loadMainMenu::MainMenu); }

void loadMainMenu::MainMenu() { startRoutine(MenuAfterDelay()); }

engine::Routine loadMainMenu::MenuAfterDelay() {
  co_await engine::seconds(2);
  raiseRewardFlags();
  returnToMainMenu();
}
