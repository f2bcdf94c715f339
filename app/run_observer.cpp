#include "app/run_observer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/persist/preference_store.h"
#include "game/core/score_manager.h"
#include "game/economy/bonus_coin_pannel_opener.h"
#include "game/economy/reward_pannel.h"
#include "game/enemies/health/enemy_after_death.h"
#include "game/enemies/health/enemy_health.h"
#include "game/level/game_manager.h"
#include "game/player/player_health.h"

namespace app {

const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Won:
      return "won";
    case Outcome::Lost:
      return "lost";
    case Outcome::Quit:
      return "quit";
    case Outcome::Running:
      break;
  }
  return "running";
}

std::string summaryLine(const RunSummary& s) {
  nlohmann::ordered_json j;
  j["scene"] = s.scene;
  j["frames"] = s.frames;
  j["seconds"] = std::round(s.seconds * 1000) / 1000;
  j["kills"] = s.kills;
  j["score"] = s.score;
  j["coins"] = s.coins;
  j["coinsPaid"] = s.coinsPaid;
  j["gold"] = s.gold;
  j["levelReached"] = s.levelReached;
  j["outcome"] = outcomeName(s.outcome);
  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  for (const LevelResult& level : s.levels) {
    std::string outcomes = levels.contains(level.scene) ? levels[level.scene].get<std::string>() + "," : "";
    levels[level.scene] = outcomes + outcomeName(level.outcome);
  }
  j["levels"] = levels;
  j["guns"] = s.guns;
  if (!s.saved) j["saved"] = false;
  return j.dump();
}

void RunObserver::observe() {
  engine::Runtime& rt = engine::Runtime::current();
  const std::string& scene = rt.scene().name();
  const int coins = rt.service<engine::PreferenceStore>().getInt("Coins", 0);
  // Coins gained: every rise of the balance counts, what the shop takes does not.
  if (observed_ && coins > lastCoins_) coinsPaid_ += coins - lastCoins_;
  lastCoins_ = coins;
  lastTime_ = rt.clock().time;
  if (!observed_ || scene != scene_) {
    // The scene changed: a level left with its complete or game-over panel open has been decided; so
    // has one left through an end point, which raises the reward flags and goes to the menu at once.
    if (observed_ && !won_ && !gameOverOpen_ && !rewardAtStart_ && RewardPannel::oneTimeUpdateBool) won_ = true;
    if (observed_ && (won_ || gameOverOpen_) && !finished_) {
      finished_ = true;
      lost_ = !won_;
      leftAt_ = lastTime_;
      levels_.push_back({scene_, won_ ? Outcome::Won : Outcome::Lost});
    }
    // A level shows its score, which starts again from 0: so do its kills, and it is yet to be decided.
    if (engine::findObjectOfType<ScoreManager>()) {
      kills_ = 0;
      won_ = lost_ = finished_ = rewardPaid_ = false;
    }
    scene_ = scene;
    observed_ = true;
    gameOverOpen_ = false;
    rewardAtStart_ = RewardPannel::oneTimeUpdateBool;
  }

  // Damage: the player's health falling between two looks.
  if (PlayerHealth* p = engine::findObjectOfType<PlayerHealth>()) {
    if (player_.get() == p && p->currentHealth < playerHealth_) damage_ += playerHealth_ - p->currentHealth;
    player_ = p;
    playerHealth_ = p->currentHealth;
  }

  // Kills: health falling to 0 or below, seen once per death (a pooled enemy comes back with new health).
  std::erase_if(enemies_, [](const Watched& w) { return !w.enemy; });
  for (EnemyHealth* e : engine::findObjectsOfType<EnemyHealth>()) {
    const bool alive = e->Health() > 0;
    auto it = std::find_if(enemies_.begin(), enemies_.end(), [&](const Watched& w) { return w.enemy.get() == e; });
    if (it == enemies_.end()) {
      enemies_.push_back({e, alive});
      continue;
    }
    if (it->alive && !alive) ++kills_;
    it->alive = alive;
  }
  std::erase_if(afterDeath_, [](const WatchedAfterDeath& w) { return !w.enemy; });
  for (EnemyAfterDeath* e : engine::findObjectsOfType<EnemyAfterDeath>()) {
    auto it = std::find_if(afterDeath_.begin(), afterDeath_.end(),
                           [&](const WatchedAfterDeath& w) { return w.enemy.get() == e; });
    if (it == afterDeath_.end()) {
      if (e->enemyDisappear) ++kills_;
      afterDeath_.push_back({e, e->enemyDisappear});
      continue;
    }
    if (!it->dissolving && e->enemyDisappear) ++kills_;
    it->dissolving = e->enemyDisappear;
  }

  // The menu's reward panel.
  if (finished_ && !RewardPannel::oneTimeUpdateBool) rewardPaid_ = true;
  // The boss bonus panel follows the reward panel and counts as part of it until it has paid.
  rewardPanelOpen_ = engine::findObjectOfType<RewardPannel>() != nullptr || BonusCoinPannelOpener::BonusCoinPannel ||
                     BonusCoinPannelOpener::bossKilled;

  // The level's panels.
  if (GameManager* gm = engine::findObjectOfType<GameManager>()) {
    if (gm->completeLevelUI && gm->completeLevelUI->activeInHierarchy()) won_ = true;
    gameOverOpen_ =
        gm->gameOverUI && gm->gameOverUI->activeInHierarchy() && gm->player && gm->player->currentHealth <= 0;
  }
}

void RunObserver::quitRequested() { quit_ = true; }

Outcome RunObserver::outcome() const {
  if (won_) return Outcome::Won;
  if (lost_ || gameOverOpen_) return Outcome::Lost;
  if (quit_) return Outcome::Quit;
  return Outcome::Running;
}

}  // namespace app
