/*
 * Switches to the main menu at once or quits, and ties the ad banner to this scene. Unlike
 * loadMainMenu, it leaves the reward flags alone.
 */
#include "game/level/load_mainmenu.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/packages/device.h"
#include "game/economy/ad_manager.h"
#include "game/level/level_end.h"

GW_DEFINE_TYPE(loadMainmenu) {
  t.method("loadMenu", &loadMainmenu::loadMenu);
  t.method("quitGame", &loadMainmenu::quitGame);
}

void loadMainmenu::firstFrame() {
  if (AdManager* ads = AdManager::Instance()) ads->DisplayBannerAds();
}

void loadMainmenu::loadMenu() {
  returnToMainMenu();
  // Still runs after the request above, since the scene changes only at the end of the frame.
  if (AdManager* ads = AdManager::Instance()) ads->destroyBanner();
}

void loadMainmenu::quitGame() {
  engine::Runtime::current().service<engine::Device>().quitApplication();
  engine::log::debug("Application quit ho gai");
}
