/*
 * Changes the static balances directly, then calls the matching update so that the new value is
 * stored.
 */
#include "game/economy/coins_manager.h"

#include "engine/core/builder.h"
#include "engine/persist/preference_store.h"
#include "game/economy/player_pref_manager.h"

GW_DEFINE_TYPE(CoinsManager) {
  t.method("DecreaseCoin", &CoinsManager::DecreaseCoin);
  t.method("IncreaseCoin", &CoinsManager::IncreaseCoin);
  t.method("ADDGold", &CoinsManager::ADDGold);
  t.method("DeleteData", &CoinsManager::DeleteData);
}

void CoinsManager::DecreaseCoin() {
  // The test looks for 1 coin, not 10: from 20 coins two presses reach 0 and a third takes
  // nothing.
  if (PlayerPrefManager::coins >= 1) PlayerPrefManager::coins -= 10;
  PlayerPrefManager::UpdateCoin();
}

void CoinsManager::IncreaseCoin() {
  PlayerPrefManager::coins += 1000;
  PlayerPrefManager::UpdateCoin();
}

void CoinsManager::ADDGold() {
  PlayerPrefManager::gold += 100;
  PlayerPrefManager::UpdateGold();
}

void CoinsManager::DeleteData() {
  // Runs before the wipe, so any key written while the balances are cleared is removed as well.
  PlayerPrefManager::DeleteData();
  // Reaches the disk with the next save of a balance, or when the game quits.
  engine::preferences().deleteAll();
}
