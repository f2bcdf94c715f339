/*
 * Trades a fixed lot of gold for coins each time RedemeGold runs, working on the shared static
 * balances.
 */
#include "game/economy/redeme_gold.h"

#include "engine/core/builder.h"
#include "game/economy/audio_manager.h"
#include "game/economy/player_pref_manager.h"
#include "game/economy/shop_rules.h"

GW_DEFINE_TYPE(redemeGold) {
  t.field("goldValue", &redemeGold::goldValue);
  t.method("RedemeGold", &redemeGold::RedemeGold);
}

void redemeGold::created() { uibutton = findButtonSystem(object(), false); }

void redemeGold::RedemeGold() {
  if (PlayerPrefManager::gold >= 0) {
    // Exactly enough gold is accepted: with 10 gold and a goldValue of 10 the player ends with 0
    // gold and 1000 more coins.
    if (PlayerPrefManager::gold < goldValue) {
      refusePurchase(uibutton, "showGoldMessagebox");
    } else {
      PlayerPrefManager::gold -= goldValue;
      PlayerPrefManager::coins += 1000;
      playSound("Gold Redeme sound");
    }
  }
  PlayerPrefManager::UpdateCoin();
  PlayerPrefManager::UpdateGold();
}
