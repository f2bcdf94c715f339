/*
 * Ends a level in one of two ways. WinLevel is called by other components, stores the progress and
 * leaves through a timed routine, while frame watches the player's health and runs the game-over
 * countdown. Both ways raise the reward flags and finish with returnToMainMenu.
 */
#include "game/level/game_manager.h"

#include <algorithm>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/text.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/text.h"
#include "game/economy/ad_manager.h"
#include "game/level/level_end.h"
#include "game/player/player_health.h"

GW_DEFINE_TYPE(GameManager) {
  t.field("player", &GameManager::player);
  t.field("gameOverUI", &GameManager::gameOverUI);
  t.field("completeLevelUI", &GameManager::completeLevelUI);
  t.field("maintimer", &GameManager::maintimer);
  t.field("uiText", &GameManager::uiText);
  t.field("timer", &GameManager::timer);
  t.field("canCount", &GameManager::canCount);
  t.field("doOnce", &GameManager::doOnce);
  t.field("levelToUnlock", &GameManager::levelToUnlock);
  t.method("WinLevel", &GameManager::WinLevel);
}

void GameManager::firstFrame() {
  player = engine::findObjectOfType<PlayerHealth>();
  // maintimer has to be above 0: frame asks for the main menu whenever timer is 0 or less, even
  // while the player lives.
  timer = static_cast<float>(maintimer);
}

void GameManager::frame() {
  if (timer <= 0) {
    if (AdManager* ads = AdManager::Instance()) ads->DisplayBannerAds();
    returnToMainMenu();
  }
  if (!player || player->currentHealth > 0) return;
  if (timer >= 0 && canCount) {
    timer -= engine::deltaTime();
    if (uiText) uiText->text = engine::text::fixed2(timer);
  } else if (timer <= 0 && !doOnce) {
    canCount = false;
    doOnce = true;
    if (uiText) uiText->text = "0";
    timer = 0;
  }
  // The first frame after the death only arms the countdown and opens the panel; timer starts to
  // fall on the next one.
  canCount = true;
  EndGame();
}

void GameManager::EndGame() {
  if (gameOverUI) gameOverUI->setActive(true);
  raiseRewardFlags();
}

void GameManager::WinLevel() {
  engine::log::debug("Level Won");
  if (completeLevelUI) completeLevelUI->setActive(true);
  // A player never loses a level already unlocked: winning an earlier level keeps the higher one.
  engine::PreferenceStore& prefs = engine::preferences();
  // With 4 stored and levelToUnlock 2 the value stays 4; with nothing stored, the default 1 gives
  // way to 2.
  prefs.setInt("levelReached", std::max(prefs.getInt("levelReached", 1), levelToUnlock));
  raiseRewardFlags();
  startRoutine(LoadMenuAfterWin());
}

engine::Routine GameManager::LoadMenuAfterWin() {
  co_await engine::seconds(3);
  returnToMainMenu();
}
