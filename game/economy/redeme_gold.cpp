#include "game/economy/redeme_gold.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "game/economy/player_pref_manager.h"

GW_DEFINE_TYPE(redemeGold) {
  t.field("goldValue", &redemeGold::goldValue);
  t.method("RedemeGold", &redemeGold::RedemeGold);
}

// The gold message box and the "Gold Redeme sound" join here once the game has the main menu's button
// system and its audio manager.
void redemeGold::RedemeGold() {
  if (PlayerPrefManager::gold >= 0) {
    if (PlayerPrefManager::gold < goldValue) {
      engine::log::debug("play game to earn more coin or watch video to earn gold ");
    } else {
      PlayerPrefManager::gold -= goldValue;
      PlayerPrefManager::coins += 1000;
    }
  }
  PlayerPrefManager::UpdateCoin();
  PlayerPrefManager::UpdateGold();
}
