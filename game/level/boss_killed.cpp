/*
 * Turns a boss's death into a won level, setting the bonus flag and the score before the win is
 * announced.
 */
#include "game/level/boss_killed.h"

#include "engine/core/builder.h"
#include "game/core/score_manager.h"
#include "game/economy/bonus_coin_pannel_opener.h"
#include "game/level/game_manager.h"

GW_DEFINE_TYPE(BossKilled) {
  t.field("gameManager", &BossKilled::gameManager);
  t.field("scoreValue", &BossKilled::scoreValue);
  t.method("bossDead", &BossKilled::bossDead);
}

void BossKilled::firstFrame() { gameManager = getComponent<GameManager>(); }

void BossKilled::bossDead() {
  BonusCoinPannelOpener::bossKilled = true;
  ScoreManager::score += scoreValue;
  // Without a GameManager on the same object, the flag and score still change.
  if (gameManager) gameManager->WinLevel();
}
