/*
 * Revives the player from two triggers that meet in revive(): a call of secondchanceButton(), or
 * the shared flag launchSavePlayerCode, which frame() polls. revive() changes the stock, health
 * and movement at once and leaves the collider to the shield() routine. frame() also sets whether
 * the two buttons can be pressed. References that are not set are skipped.
 */
#include "game/economy/second_chance_button.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/core/player_settings_asset.h"
#include "game/economy/ad_manager.h"
#include "game/player/player_health.h"
#include "game/player/player_movement.h"
#include "game/weapons/multi_rocket_launch.h"

GW_DEFINE_TYPE(secondChanceButton) {
  t.field("playerobject", &secondChanceButton::playerobject);
  t.field("player", &secondChanceButton::player);
  t.field("gameManager", &secondChanceButton::gameManager);
  t.field("button", &secondChanceButton::button);
  t.field("secondChanceWatchVideo", &secondChanceButton::secondChanceWatchVideo);
  t.field("rocketLaunch", &secondChanceButton::rocketLaunch);
  t.field("closepannel", &secondChanceButton::closepannel);
  t.field("playerDeadPannel", &secondChanceButton::playerDeadPannel);
  t.method("secondchanceButton", &secondChanceButton::secondchanceButton);
  t.method("secondchanceButtonForAds", &secondChanceButton::secondchanceButtonForAds);
  t.method("watchVideo", &secondChanceButton::watchVideo);
}

void secondChanceButton::firstFrame() { gameManager = engine::findObject("GameMaster"); }

void secondChanceButton::frame() {
  if (launchSavePlayerCode) {
    secondchanceButtonForAds();
    // Lowered so that one paid video revives once; left raised, it would take a chance and add 100
    // health on every frame.
    launchSavePlayerCode = false;
  }
  // Tests for 0 or less, not just 0, because a video revival takes a chance too: from a stock of 0
  // it leaves -1.
  if (playerobject && playerobject->SecondChance <= 0 && button) button->interactable = false;
  if (secondChanceWatchVideo) secondChanceWatchVideo->interactable = AdManager::rewardedVideoLoaded();
}

void secondChanceButton::secondchanceButton() { revive(); }

void secondChanceButton::secondchanceButtonForAds() { revive(); }

void secondChanceButton::revive() {
  if (playerDeadPannel) playerDeadPannel->setActive(false);
  closepannel = true;
  if (playerobject) playerobject->SecondChance -= 1;
  if (player) {
    // Added to the health that is left, not set to 100: from 0 the player gets 100, from -20 only
    // 80.
    player->currentHealth += 100;
    // Alive again: the next fall to 0 is a death of its own, which stops the player again.
    player->isDead = false;
    if (player->playerMovement) player->playerMovement->setEnabled(true);
  }
  if (rocketLaunch) rocketLaunch->Shoot();
  startRoutine(shield());
}

engine::Routine secondChanceButton::shield() {
  co_await engine::seconds(4);
  if (player && player->sphereCollider) player->sphereCollider->setEnabled(true);
}

void secondChanceButton::watchVideo() {
  if (AdManager* ads = AdManager::Instance()) {
    ads->DisplaysecondChanceRewardedVideo();
    ads->RequestRewardBasedVideo();
  }
  // Holds only until the next frame(), which sets the button again from rewardedVideoLoaded().
  if (secondChanceWatchVideo) secondChanceWatchVideo->interactable = false;
}
