/*
 * Ties the HUD button to MultiRocketLaunch, which sets `xbool` and consumes `attack`. The button
 * follows `xbool` alone; the stock is checked only when it is pressed.
 */
#include "game/weapons/multi_rocket.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/ui/button.h"
#include "game/core/player_settings_asset.h"
#include "game/weapons/multi_rocket_launch.h"

GW_DEFINE_TYPE(MultiRocket) {
  t.field("playerObject", &MultiRocket::playerObject);
  t.field("MultirocketButton", &MultiRocket::MultirocketButton);
  t.method("missileLaunched", &MultiRocket::missileLaunched);
}

void MultiRocket::created() {
  multiRocketLaunch = engine::findObject("MultiRocketLaunch");
  // Unusable until frame() copies the first report from the launcher.
  if (MultirocketButton) MultirocketButton->interactable = false;
}

void MultiRocket::frame() {
  if (MultirocketButton) MultirocketButton->interactable = xbool;
}

void MultiRocket::missileLaunched() {
  // HaveMultirocketBool is refreshed by the launcher from the stock each frame.
  if (!playerObject || !playerObject->HaveMultirocketBool || !multiRocketLaunch) return;
  if (auto* launch = multiRocketLaunch->getComponentInChildren<MultiRocketLaunch>()) launch->attack = true;
}
