/*
 * Carries out the three purchases of a gun card directly on the shared coin balance and on the
 * gun's description asset. Each method picks one outcome, a silent refusal, the message box or a
 * payment, and notes in a local flag whether something was bought. That flag goes to endPurchase,
 * which closes the press.
 */
#include "game/economy/buying.h"

#include <climits>

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "game/economy/player_pref_manager.h"
#include "game/economy/shop_rules.h"
#include "game/weapons/gun_description_asset.h"

GW_DEFINE_TYPE(Buying) {
  t.field("gunUpdate", &Buying::gunUpdate);
  t.field("upgrademultiplyer", &Buying::upgrademultiplyer);
  t.method("buyGuns", &Buying::buyGuns);
  t.method("DecreaseCoin", &Buying::DecreaseCoin);
  t.method("AmmoReserveBuying", &Buying::AmmoReserveBuying);
}

namespace {

// Prices double with every upgrade; past the largest int the price stays there.
int multiplied(int price, int factor) {
  // Widened before multiplying so that the product can't overflow an int: 1500000000 times 2 gives
  // 3000000000, which is then cut to 2147483647.
  const long long next = static_cast<long long>(price) * factor;
  return next > INT_MAX ? INT_MAX : next < INT_MIN ? INT_MIN : static_cast<int>(next);
}

}  // namespace

void Buying::created() { uibutton = findButtonSystem(object(), true); }

void Buying::buyGuns() {
  if (!gunUpdate) return;
  // A reference, so the subtraction below changes the shared balance itself.
  int& coins = PlayerPrefManager::coins;
  bool bought = false;
  if (coins < 100) {
    // Nothing happens.
  } else if (affordable(gunUpdate->BuyingAmount)) {
    coins -= gunUpdate->BuyingAmount;
    gunUpdate->Buy = true;
    bought = true;
  } else {
    refusePurchase(uibutton);
  }
  endPurchase(bought);
}

void Buying::DecreaseCoin() {
  if (!gunUpdate) return;
  gunDesDataAsset& gun = *gunUpdate;
  int& coins = PlayerPrefManager::coins;
  bool upgraded = false;
  if (coins < 0) {
    // Nothing happens.
  } else if (!affordable(gun.upgradeAmount)) {
    refusePurchase(uibutton);
  } else if (gun.upgradeStar == 9) {
    gun.MaximumUpgrade = true;
    engine::log::debug("gun at maximu upgrade Buy another gun");
    return;
  } else {
    // The old price is paid before it is raised. With 500 coins, a price of 200 and a factor of 2,
    // 300 coins remain and the next upgrade costs 400.
    coins -= gun.upgradeAmount;
    gun.upgradeAmount = multiplied(gun.upgradeAmount, upgrademultiplyer);
    gun.Damage += 4;
    gun.upgradeStar += 1;
    gun.ACCUpgrade += 0.1f;
    gun.ReloadUpgrade += 0.1f;
    gun.CriticalUpgrade += 0.1f;
    gun.DMGUpgrade += 0.1f;
    upgraded = true;
  }
  endPurchase(upgraded);
}

void Buying::AmmoReserveBuying() {
  if (!gunUpdate) return;
  int& coins = PlayerPrefManager::coins;
  bool bought = false;
  if (coins < 100) {
    refusePurchase(uibutton);
  } else if (affordable(gunUpdate->PriceReserveAmmo)) {
    coins -= gunUpdate->PriceReserveAmmo;
    gunUpdate->AmmoReserve += 100;
    bought = true;
  }
  // Reached after a refusal too, with the flag still false.
  endPurchase(bought);
}
