/*
 * Runs the reward panel from its opening to the payment. created() looks up the panel and starts
 * the timed reveal of the decorations. frame() turns ScoreManager::score into a star bonus, and
 * starts a pay-out routine and, from 200 points, a star routine. payOut() reads the starBonus that
 * frame() left and the shared oneTimeUpdateBool, which it lowers after crediting the coins.
 */
#include "game/economy/reward_pannel.h"

#include <string>

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/core/score_manager.h"
#include "game/economy/ad_manager.h"
#include "game/economy/audio_manager.h"
#include "game/economy/player_pref_manager.h"

GW_DEFINE_TYPE(RewardPannel) {
  t.field("totalMoneyEarnText", &RewardPannel::totalMoneyEarnText);
  t.field("starText", &RewardPannel::starText);
  t.field("starBonus", &RewardPannel::starBonus);
  t.field("Scoretext", &RewardPannel::Scoretext);
  t.field("rewardPannelUI", &RewardPannel::rewardPannelUI);
}

void RewardPannel::created() {
  if (AdManager* ads = AdManager::Instance()) ads->DisplayBannerAds();
  // The lookup replaces whatever the field held; with no panel, setPanelChild skips each change.
  rewardPannelUI = engine::findObject("RewardPannel");
  startRoutine(revealDecorations());
}

void RewardPannel::setPanelChild(size_t child, bool active) {
  if (!rewardPannelUI) return;
  if (engine::SceneObject* star = rewardPannelUI->child(child)) star->setActive(active);
}

// The waits add up: child 5 appears at 0.2 s, 6 and 7 at 0.5 s, 8 at 0.8 s, 9 at 1.1 s and 10 at
// 2.1 s.
engine::Routine RewardPannel::revealDecorations() {
  co_await engine::seconds(0.2f);
  setPanelChild(5, true);
  playSound("Hamer");
  co_await engine::seconds(0.3f);
  setPanelChild(6, true);
  setPanelChild(7, true);
  co_await engine::seconds(0.3f);
  setPanelChild(8, true);
  co_await engine::seconds(0.3f);
  setPanelChild(9, true);
  co_await engine::seconds(1);
  setPanelChild(10, true);
}

void RewardPannel::frame() {
  startRoutine(payOut());
  const int score = ScoreManager::score;
  // Tested from the highest threshold down, since 300 points would also pass the tests for 200 and
  // 100.
  if (score >= 300) {
    engine::log::debug("300 paar ho gaya to ab TIN star milne chyie");
    showStarBonus(300);
    startRoutine(revealStars(true));
  } else if (score >= 200) {
    engine::log::debug("200 paar ho gaya to ab do star milne chyie");
    showStarBonus(200);
    startRoutine(revealStars(false));
  } else if (score >= 100) {
    engine::log::debug("eligible for one star");
    showStarBonus(100);
    setPanelChild(1, true);
  } else {
    engine::log::debug("No star");
    showStarBonus(0);
    setPanelChild(1, false);
    setPanelChild(2, false);
    setPanelChild(3, false);
  }
}

void RewardPannel::showStarBonus(int bonus) {
  starBonus = bonus;
  if (starText) starText->text = std::to_string(starBonus);
}

engine::Routine RewardPannel::revealStars(bool threeStars) {
  co_await engine::seconds(0.6f);
  setPanelChild(1, true);
  co_await engine::seconds(0.6f);
  setPanelChild(2, true);
  co_await engine::seconds(0.6f);
  setPanelChild(3, threeStars);
}

engine::Routine RewardPannel::payOut() {
  if (!oneTimeUpdateBool) co_return;
  // frame() starts this routine before it calls showStarBonus, so a total taken without the wait
  // could miss the bonus.
  co_await engine::seconds(0);
  const int score = ScoreManager::score;
  if (Scoretext) Scoretext->text = "Score        " + std::to_string(score);
  totalMoneyEarn = starBonus + score;
  if (totalMoneyEarnText) totalMoneyEarnText->text = "Total Coin   " + std::to_string(totalMoneyEarn.get());
  // A score of 250 has a bonus of 200 and a total of 450, so 225 coins are added here. An odd
  // total is rounded down: 201 adds 100.
  PlayerPrefManager::coins += totalMoneyEarn / 2;
  PlayerPrefManager::UpdateCoin();
  oneTimeUpdateBool = false;
}
