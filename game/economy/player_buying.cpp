#include "game/economy/player_buying.h"

#include "engine/core/builder.h"
#include "game/core/player_settings_asset.h"
#include "game/economy/player_pref_manager.h"
#include "game/economy/shop_rules.h"

GW_DEFINE_TYPE(PlayerBuying) {
  t.field("playerBuying", &PlayerBuying::playerBuying);
  t.method("healthPackBuy", &PlayerBuying::healthPackBuy);
  t.method("multiRocketBuy", &PlayerBuying::multiRocketBuy);
  t.method("secondChance", &PlayerBuying::secondChance);
  t.method("Gold", &PlayerBuying::Gold);
}

void PlayerBuying::created() { uibutton = findButtonSystem(object(), false); }

void PlayerBuying::buyOne(int price, int& stock) {
  int& coins = PlayerPrefManager::coins;
  bool bought = false;
  if (coins < 0) {
    // Nothing happens.
  } else if (affordable(price)) {
    coins -= price;
    stock += 1;
    bought = true;
  } else {
    refusePurchase(uibutton);
  }
  endPurchase(bought);
}

void PlayerBuying::healthPackBuy() {
  if (playerBuying) buyOne(playerBuying->healthBoosterPrice, playerBuying->healthBooster);
}

void PlayerBuying::multiRocketBuy() {
  if (!playerBuying) return;
  buyOne(playerBuying->MultirocketPrice, playerBuying->MultiRockets);
  // The launcher lowers the flag when the stock runs out; nothing else raised it again, so the button
  // stayed dead for good once the stock had reached 0.
  if (playerBuying->MultiRockets > 0) playerBuying->HaveMultirocketBool = true;
}

void PlayerBuying::secondChance() {
  if (playerBuying) buyOne(playerBuying->secondChancePrice, playerBuying->SecondChance);
}
