#include "game/economy/economy_types.h"

#include "engine/core/builder.h"
#include "engine/core/statics.h"
#include "game/economy/coins_manager.h"
#include "game/economy/money_script.h"
#include "game/economy/player_pref_manager.h"
#include "game/economy/total_coin.h"
#include "game/economy/total_gold.h"

void registerEconomyTypes() {
  engine::registerType<PlayerPrefManager>();
  engine::registerType<CoinsManager>();
  engine::registerType<TotalCoin>();
  engine::registerType<TotalGold>();
  engine::registerType<MoneyScript>();
  engine::statics::addReset([] {
    PlayerPrefManager::gold = 10;
    PlayerPrefManager::coins = 0;
    PlayerPrefManager::loaded = false;
  });
}
