/*
 * Returns to the main menu at once, without touching reward flags or ads.
 */
#include "game/level/main_menu_current.h"

#include "engine/core/builder.h"
#include "game/level/level_end.h"

GW_DEFINE_TYPE(MainMenuCurrent) { t.method("mainMenuCurrent", &MainMenuCurrent::mainMenuCurrent); }

void MainMenuCurrent::mainMenuCurrent() { returnToMainMenu(); }
