// The gun shop and the consumables: prices paid only with more coins than them, upgrades with
// doubling prices up to level 9, ammunition, the refusals and their message box, and what is saved.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type.h"
#include "engine/persist/pso.h"
#include "game/core/player_settings_asset.h"
#include "game/economy/buying.h"
#include "game/economy/economy_test.h"
#include "game/economy/persistable_so.h"
#include "game/economy/player_buying.h"
#include "game/economy/player_pref_manager.h"
#include "game/economy/redeme_gold.h"
#include "game/level/ui_button_system.h"
#include "game/weapons/gun_description_asset.h"

namespace {

using engine::SceneObject;

// The shop, the consumables and the gold exchange log this same line, so one count covers them
// all. The trailing space is part of the text.
constexpr const char* kRefusal = "play game to earn more coin or watch video to earn gold ";

// The menu canvas with its button system and the boxes at their indices, a gun card below it and
// the consumables' buttons on the canvas itself.
class ShopTest : public gwtest::EconomyTest {
 protected:
  // The order of creation fixes the child indices the tests rely on: Page0 to Page8 take 0 to 8,
  // and the rifle card comes after them. Creating anything on the canvas earlier would shift the
  // message boxes. The canvas is off until the pages, the button system and both shops are in
  // place.
  ShopTest() {
    canvas.setActive(false);
    for (int i = 0; i < 9; ++i) {
      SceneObject& page = SceneObject::create("Page" + std::to_string(i), &canvas);
      // The first three pages start visible and the rest hidden, so the boxes at 6 and 8 are
      // closed until a refusal opens them.
      page.setActive(i < 3);
    }
    canvas.addComponent<UIButtonSystem>();
    consumables = &canvas.addComponent<PlayerBuying>();
    consumables->playerBuying = &settings;
    SceneObject& card = SceneObject::create("RifleCard", &canvas);
    shop = &card.addComponent<Buying>();
    shop->gunUpdate = &rifle;
    canvas.setActive(true);
    frames(1);
    rifle.BuyingAmount = 13000;
    rifle.upgradeAmount = 5000;
    rifle.PriceReserveAmmo = 500;
    rifle.AmmoReserve = 300;
    // All three consumables cost the same, so one set of balances, 1000 and 1001, tests the limit
    // for each.
    settings.healthBoosterPrice = settings.MultirocketPrice = settings.secondChancePrice = 1000;
  }

  // Child 6 is the box for too few coins. Too little gold opens child 8 instead, which is tested
  // separately.
  bool boxShown() const { return canvas.child(6)->activeSelf(); }
  int refusals() const { return engine::log::count(kRefusal); }

  // The tests and the shop components share these assets: the constructor hands out their
  // addresses, so a price set here is the price the button charges.
  gunDesDataAsset& rifle = asset<gunDesDataAsset>("ShopRifle");
  PlayerSettingsDataAssets& settings = asset<PlayerSettingsDataAssets>("ShopSettings");
  SceneObject& canvas = SceneObject::create("Canvas");
  Buying* shop = nullptr;
  PlayerBuying* consumables = nullptr;
};

// ---- prices against the balance ---------------------------------------------------------------

struct Purchase {
  const char* name;
  const char* method;  // a button of the gun card, or of the consumables when `consumable`
  bool consumable;
  int coins;
  // Expected both in memory and in the saved preferences.
  int coinsAfter;
  // This and `refused` are separate because a press can fail silently: with 99 coins the gun is
  // neither granted nor refused with a box.
  bool granted;
  bool refused;  // the message box and the log line
  // Makes a failing case print its name instead of the raw bytes of the struct.
  friend void PrintTo(const Purchase& p, std::ostream* os) { *os << p.name; }
};

class PurchaseTest : public ShopTest, public ::testing::WithParamInterface<Purchase> {
 protected:
  // What the purchase adds, read the same way before and after.
  int stock() const {
    // A std::string, so that the comparisons below look at the text and not at pointers. The
    // second chance has no line of its own and is the final return.
    const std::string m = GetParam().method;
    if (m == "buyGuns") return rifle.Buy ? 1 : 0;
    if (m == "AmmoReserveBuying") return rifle.AmmoReserve;
    if (m == "DecreaseCoin") return rifle.upgradeStar;
    if (m == "healthPackBuy") return settings.healthBooster;
    if (m == "multiRocketBuy") return settings.MultiRockets;
    return settings.SecondChance;
  }
};

TEST_P(PurchaseTest, PaysOnlyWithMoreCoinsThanThePrice) {
  const Purchase& p = GetParam();
  PlayerPrefManager::coins = p.coins;
  // Read before the press because the stocks do not all start at zero: the rifle already has 300
  // reserve rounds.
  const int before = stock();
  // The two branches have different types. Casting one to the base class lets the conditional
  // yield a single Component reference for either shop.
  engine::Component& target = p.consumable ? static_cast<engine::Component&>(*consumables) : *shop;
  // Called by name, as a menu button does it, so the test also fails if the method is no longer
  // registered under that name.
  ASSERT_TRUE(engine::invokeMethod(target, p.method));
  EXPECT_EQ(PlayerPrefManager::coins, p.coinsAfter);
  EXPECT_EQ(onDisk("Coins"), p.coinsAfter) << "the balance is saved after every press";
  // Ammunition comes in hundreds and the rest one at a time. With 501 coins the reserve goes from
  // 300 to 400 and one coin is left.
  const int added = std::string(p.method) == "AmmoReserveBuying" ? 100 : 1;
  EXPECT_EQ(stock(), p.granted ? before + added : before);
  EXPECT_EQ(boxShown(), p.refused);
  EXPECT_EQ(refusals(), p.refused ? 1 : 0);
}

// Each price is tried exactly and with one coin more. At 13000 the gun is refused, while at 13001
// it is sold and leaves 1. The lower floors differ from shop to shop, which the 99 and -1 cases
// pin down.
INSTANTIATE_TEST_SUITE_P(
    Prices, PurchaseTest,
    ::testing::Values(
        // The gun (13000): silent below 100 coins, the box when the price is not exceeded.
        Purchase{"GunWith99", "buyGuns", false, 99, 99, false, false},
        Purchase{"GunAtThePrice", "buyGuns", false, 13000, 13000, false, true},
        Purchase{"GunOneAbove", "buyGuns", false, 13001, 1, true, false},
        // 100 reserve rounds (500): the box below 100 coins, silent when the price is not exceeded.
        Purchase{"AmmoWith99", "AmmoReserveBuying", false, 99, 99, false, true},
        Purchase{"AmmoAtThePrice", "AmmoReserveBuying", false, 500, 500, false, false},
        Purchase{"AmmoOneAbove", "AmmoReserveBuying", false, 501, 1, true, false},
        // The upgrade (5000).
        Purchase{"UpgradeInDebt", "DecreaseCoin", false, -1, -1, false, false},
        Purchase{"UpgradeAtThePrice", "DecreaseCoin", false, 5000, 5000, false, true},
        Purchase{"UpgradeOneAbove", "DecreaseCoin", false, 5001, 1, true, false},
        // Consumables (1000 each).
        Purchase{"HealthInDebt", "healthPackBuy", true, -1, -1, false, false},
        Purchase{"HealthAtThePrice", "healthPackBuy", true, 1000, 1000, false, true},
        Purchase{"HealthOneAbove", "healthPackBuy", true, 1001, 1, true, false},
        Purchase{"RocketAtThePrice", "multiRocketBuy", true, 1000, 1000, false, true},
        Purchase{"RocketOneAbove", "multiRocketBuy", true, 1001, 1, true, false},
        Purchase{"ChanceAtThePrice", "secondChance", true, 1000, 1000, false, true},
        Purchase{"ChanceOneAbove", "secondChance", true, 1001, 1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, AGunBoughtTwiceIsPaidTwice) {
  PlayerPrefManager::coins = 30000;
  shop->buyGuns();
  shop->buyGuns();
  EXPECT_TRUE(rifle.Buy);
  // 30000 less two payments of 13000. Owning the gun already does not stop a second payment.
  EXPECT_EQ(PlayerPrefManager::coins, 4000);
}

TEST_F(ShopTest, WithoutTheMenuARefusalIsOnlyLogged) {
  // This card hangs under no canvas, so it has no button system above it to open a box.
  SceneObject& loose = SceneObject::create("LooseCard");
  loose.setActive(false);
  Buying& alone = loose.addComponent<Buying>();
  alone.gunUpdate = &rifle;
  loose.setActive(true);
  // Enough to pass the silent floor of 100 coins but below the price of 13000, which is the range
  // where a refusal is announced.
  PlayerPrefManager::coins = 200;
  alone.buyGuns();
  EXPECT_EQ(refusals(), 1);
  EXPECT_FALSE(boxShown());
}

// The gold exchange on the menu's canvas refuses with the not-enough-gold box.
TEST_F(ShopTest, TooLittleGoldOpensTheGoldBox) {
  // The canvas is switched off and on again around the new component, so that it is activated as
  // part of the complete menu.
  canvas.setActive(false);
  auto& exchange = canvas.addComponent<redemeGold>();
  canvas.setActive(true);
  PlayerPrefManager::gold = 9;
  exchange.RedemeGold();
  EXPECT_TRUE(canvas.child(8)->activeSelf());
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(refusals(), 1);
  // Closed by hand, so that the check after the second exchange shows whether a successful one
  // opens it again.
  canvas.child(8)->setActive(false);
  PlayerPrefManager::gold = 10;
  exchange.RedemeGold();
  EXPECT_FALSE(canvas.child(8)->activeSelf());
  // Ten gold are enough where nine were not, and they bring 1000 coins.
  EXPECT_EQ(PlayerPrefManager::coins, 1000);
}

// ---- upgrades ---------------------------------------------------------------------------------

// The assault rifle from its first level: seven upgrades at 5000, 10000 ... 320000, each adding 4
// damage and 0.1 to four bars, then the refusal at level 9.
TEST_F(ShopTest, UpgradesDoubleTheirPriceUpToLevelNine) {
  rifle.upgradeStar = 2;
  rifle.Damage = 10;
  rifle.CriticalUpgrade = 0.2f;
  rifle.ReloadUpgrade = 0.3f;
  rifle.ACCUpgrade = 0.12f;
  rifle.FrateUpgrade = 0.4f;
  rifle.DMGUpgrade = 0.2f;
  // Enough for all seven payments with the strict comparison: before the last one 385000 coins
  // remain against a price of 320000.
  const int start = 700000;
  PlayerPrefManager::coins = start;
  int paid = 0;
  for (int k = 1; k <= 7; ++k) {
    const int price = 5000 << (k - 1);
    // The price is read before each press, because the press doubles it. For k = 3 it is 5000 <<
    // 2, or 20000, and afterwards 40000.
    ASSERT_EQ(rifle.upgradeAmount, price) << "upgrade " << k;
    shop->DecreaseCoin();
    paid += price;
    SCOPED_TRACE("after upgrade " + std::to_string(k));
    EXPECT_EQ(PlayerPrefManager::coins, start - paid);
    EXPECT_EQ(rifle.upgradeStar, 2 + k);
    EXPECT_EQ(rifle.Damage, 10 + 4 * k);
    EXPECT_EQ(rifle.upgradeAmount, price * 2);
    // The bars grow by repeated float addition, which gathers small rounding errors, hence the
    // tolerance.
    EXPECT_NEAR(rifle.CriticalUpgrade, 0.2f + 0.1f * k, 1e-4f);
    EXPECT_NEAR(rifle.ReloadUpgrade, 0.3f + 0.1f * k, 1e-4f);
    EXPECT_NEAR(rifle.ACCUpgrade, 0.12f + 0.1f * k, 1e-4f);
    EXPECT_NEAR(rifle.DMGUpgrade, 0.2f + 0.1f * k, 1e-4f);
    // This bar belongs to no upgrade step and must keep its starting value exactly.
    EXPECT_FLOAT_EQ(rifle.FrateUpgrade, 0.4f);
  }
  // 5000 times 127, the sum of the seven doublings from 1 to 64.
  EXPECT_EQ(paid, 635000);
  // Arriving at level 9 does not set the flag. It takes one more press with enough coins, as the
  // next test shows.
  EXPECT_FALSE(rifle.MaximumUpgrade);
  EXPECT_EQ(refusals(), 0);
}

struct AtLevelNine {
  const char* name;
  int coins;
  bool maximum;  // MaximumUpgrade set and its message logged, nothing saved
  bool refused;
  friend void PrintTo(const AtLevelNine& c, std::ostream* os) { *os << c.name; }
};

class LevelNineTest : public ShopTest, public ::testing::WithParamInterface<AtLevelNine> {};

TEST_P(LevelNineTest, RefusesTheUpgradeAfterTheCoinCheck) {
  // The state the seven upgrades above lead to: level 9, damage 10 + 28 = 38, and a price of 5000
  // doubled seven times.
  rifle.upgradeStar = 9;
  rifle.upgradeAmount = 640000;
  rifle.Damage = 38;
  PlayerPrefManager::coins = 7;
  // Puts 7 on disk before the balance changes in memory. Afterwards the file tells whether the
  // press saved: it still holds 7 if not, and the new balance if it did.
  PlayerPrefManager::UpdateCoin();
  PlayerPrefManager::coins = GetParam().coins;  // not yet saved
  shop->DecreaseCoin();
  EXPECT_EQ(rifle.MaximumUpgrade, GetParam().maximum);
  EXPECT_EQ(engine::log::count("gun at maximu upgrade Buy another gun"), GetParam().maximum ? 1 : 0);
  EXPECT_EQ(onDisk("Coins"), GetParam().maximum ? 7 : GetParam().coins) << "the refusal at level 9 saves nothing";
  EXPECT_EQ(boxShown(), GetParam().refused);
  EXPECT_EQ(PlayerPrefManager::coins, GetParam().coins);
  EXPECT_EQ(rifle.upgradeStar, 9);
  EXPECT_EQ(rifle.Damage, 38);
  EXPECT_EQ(rifle.upgradeAmount, 640000);
}

// One coin above the price reaches the level check and sets the flag. Exactly the price fails the
// coin check first, so the box opens and the flag stays down.
INSTANTIATE_TEST_SUITE_P(Upgrades, LevelNineTest,
                         ::testing::Values(AtLevelNine{"EnoughCoins", 640001, true, false},
                                           AtLevelNine{"TooFewCoins", 640000, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what is kept ------------------------------------------------------------------------------

TEST_F(ShopTest, APurchaseSavesTheAssetsAtOnce) {
  SceneObject& o = SceneObject::create("Persistence");
  o.setActive(false);
  auto& persister = o.addComponent<PersistableSO>();
  persister.persisterName = "Shop";
  // The position in this list selects the file: fileFor(0) is the rifle and fileFor(1) the
  // settings. Name and list are set before the object is activated.
  persister.objectsToPersist = {&rifle, &settings};
  o.setActive(true);
  PlayerPrefManager::coins = 13001;
  shop->buyGuns();
  // Cleared in memory, so that only the file can bring the value back. No frame runs between the
  // press and the load, so the press itself must have saved.
  rifle.Buy = false;
  ASSERT_EQ(engine::loadAssetFile(rifle, persister.fileFor(0)), engine::AssetLoad::Loaded);
  EXPECT_TRUE(rifle.Buy) << "bought before the menu was left";
  PlayerPrefManager::coins = 1001;
  consumables->secondChance();
  // The same check for the consumables: the stock is wiped and the single second chance has to
  // come from the file.
  settings.SecondChance = 0;
  ASSERT_EQ(engine::loadAssetFile(settings, persister.fileFor(1)), engine::AssetLoad::Loaded);
  EXPECT_EQ(settings.SecondChance, 1);
}

// The launcher lowers HaveMultirocketBool when the stock runs out; a purchase brings it back.
TEST_F(ShopTest, BuyingARocketMakesTheRocketButtonUsableAgain) {
  settings.MultiRockets = 0;
  settings.HaveMultirocketBool = false;
  // Exactly the price, so the first press is refused. It shows that the flag follows a completed
  // purchase and not the press alone.
  PlayerPrefManager::coins = 1000;
  consumables->multiRocketBuy();
  EXPECT_FALSE(settings.HaveMultirocketBool) << "refused: still no rocket";
  PlayerPrefManager::coins = 1001;
  consumables->multiRocketBuy();
  EXPECT_EQ(settings.MultiRockets, 1);
  EXPECT_TRUE(settings.HaveMultirocketBool);
}

}  // namespace
