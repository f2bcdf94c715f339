/*
 * Moves the two balances between the shared statics and the preference store, under the keys
 * "Coins" and "Gold". Changing a static saves nothing until the matching update call runs. A load
 * replaces both statics with the stored values, so a change has to be saved before the next load.
 */
#include "game/economy/player_pref_manager.h"

#include "engine/core/builder.h"
#include "engine/persist/preference_store.h"

GW_DEFINE_TYPE(PlayerPrefManager) {}

void PlayerPrefManager::UpdateCoin() {
  engine::PreferenceStore& prefs = engine::preferences();
  prefs.setInt("Coins", coins);
  prefs.save();
}

void PlayerPrefManager::UpdateGold() {
  engine::PreferenceStore& prefs = engine::preferences();
  prefs.setInt("Gold", gold);
  prefs.save();
}

void PlayerPrefManager::DeleteData() {
  engine::PreferenceStore& prefs = engine::preferences();
  coins = 0;
  prefs.setInt("Coins", coins);
  UpdateCoin();
  gold = 0;
  prefs.setInt("Gold", gold);
  UpdateGold();
}

void PlayerPrefManager::LoadBalances() {
  const engine::PreferenceStore& prefs = engine::preferences();
  coins = prefs.getInt("Coins", 0);
  gold = prefs.getInt("Gold", 0);
  loaded = true;
}

void PlayerPrefManager::EnsureLoaded() {
  // LoadBalances raises the flag, so after any load this does nothing and unsaved changes survive
  // the call.
  if (!loaded) LoadBalances();
}

void PlayerPrefManager::firstFrame() { LoadBalances(); }
