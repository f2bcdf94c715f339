#pragma once
// The two currencies. The balances are statics shared by every scene; each change of a balance is
// written to the preference store at once by whoever makes it (UpdateCoin / UpdateGold), because every
// PlayerPrefManager that goes live reloads both balances from the store on its first frame.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

class PlayerPrefManager : public engine::Component {
 public:
  GW_REFLECT(PlayerPrefManager);

  static inline engine::Static<int> gold{10};
  static inline engine::Static<int> coins{0};

  // Writes `coins` to "Coins" and saves the store.
  static void UpdateCoin();
  // Writes `gold` to "Gold" and saves the store.
  static void UpdateGold();
  // Both balances back to 0, written and saved.
  static void DeleteData();

  // Reads "Coins" and "Gold" into the balances (an absent key reads 0).
  static void LoadBalances();
  // Loads the balances unless they were already loaded in this run, so that a label in a scene without
  // a PlayerPrefManager never shows, or writes over the store, the start-up values.
  static void EnsureLoaded();

  void firstFrame() override;

 private:
  static inline engine::Static<bool> loaded{false};
};
