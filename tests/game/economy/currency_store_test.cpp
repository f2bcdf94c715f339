// The currency store: loading the balances, the debug buttons, the balance labels and what reaches
// the preference store on disk.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/type.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/text.h"
#include "game/economy/balance_label.h"
#include "game/economy/coins_manager.h"
#include "game/economy/economy_test.h"
#include "game/economy/economy_types.h"
#include "game/economy/player_pref_manager.h"
#include "game/economy/total_coin.h"
#include "game/economy/total_gold.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

// Adds helpers for a live preference manager and for balance labels. The balances themselves are
// statics, shared by all managers, labels and buttons in a test.
class CurrencyStoreTest : public gwtest::EconomyTest {
 protected:
  // The frame run here loads the stored balances over the current ones, so a test that wants other
  // balances sets them after this call. Each call adds one more manager.
  PlayerPrefManager& livePrefManager() {
    auto& m = SceneObject::create("Systems").addComponent<PlayerPrefManager>();
    frames(1);
    return m;
  }
  // The designed text is in place before the label's first frame, because the label keeps the part
  // of it before the colon.
  template <class Label>
  engine::Text& label(const std::string& designed) {
    SceneObject& o = SceneObject::create("Label");
    engine::Text& t = o.addComponent<engine::Text>();
    t.text = designed;
    o.addComponent<Label>();
    return t;
  }
};

// ---- loading ---------------------------------------------------------------------------------------

using Stored = std::variant<std::monostate, int, float, std::string>;  // monostate: key absent

// Empty braces for a stored value make it a monostate, which stands for a key that is not there.
struct LoadCase {
  const char* name;
  Stored coins, gold;
  int expectCoins, expectGold;
};

class LoadTest : public CurrencyStoreTest, public ::testing::WithParamInterface<LoadCase> {};

// At most one of the three branches runs. For a monostate none does, and the key stays absent.
void store(engine::PreferenceStore& p, const char* key, const Stored& v) {
  if (const int* i = std::get_if<int>(&v)) p.setInt(key, *i);
  if (const float* f = std::get_if<float>(&v)) p.setFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&v)) p.setString(key, *s);
}

TEST_P(LoadTest, FirstFrameReplacesBothBalancesWithTheStoredOnes) {
  store(prefs(), "Coins", GetParam().coins);
  store(prefs(), "Gold", GetParam().gold);
  // Unsaved changes in memory are lost to the reload.
  PlayerPrefManager::coins = 999;
  // 999 is not an expected result in any case, so a load that skipped a balance would be seen.
  PlayerPrefManager::gold = 999;
  livePrefManager();
  EXPECT_EQ(PlayerPrefManager::coins, GetParam().expectCoins);
  EXPECT_EQ(PlayerPrefManager::gold, GetParam().expectGold);
}

// A value stored under another type is not converted: the string 500 and the float 3.5 both read
// as 0. Negative and extreme integers come through unclamped.
INSTANTIATE_TEST_SUITE_P(Keys, LoadTest,
                         ::testing::Values(LoadCase{"Empty", {}, {}, 0, 0}, LoadCase{"Stored", 250, 7, 250, 7},
                                           LoadCase{"Negative", -5, -20, -5, -20},
                                           LoadCase{"OnlyCoins", 1300, {}, 1300, 0},
                                           LoadCase{"StringAndFloatReadTheDefault", std::string("500"), 3.5f, 0, 0},
                                           LoadCase{"Extremes", INT_MAX, INT_MIN, INT_MAX, INT_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start-up gold of 10 is no stored balance. With nothing in the store the first load turns it
// into 0.
TEST_F(CurrencyStoreTest, StartUpBalancesHoldUntilTheFirstLoad) {
  EXPECT_EQ(PlayerPrefManager::gold, 10);
  EXPECT_EQ(PlayerPrefManager::coins, 0);
  livePrefManager();
  EXPECT_EQ(PlayerPrefManager::gold, 0);
}

// Loading is tied to each manager's first frame and not done once per run, so 41 is lost and the
// stored 40 comes back.
TEST_F(CurrencyStoreTest, EveryPrefManagerThatGoesLiveReloads) {
  prefs().setInt("Coins", 40);
  livePrefManager();
  PlayerPrefManager::coins = 41;  // changed without UpdateCoin
  livePrefManager();
  EXPECT_EQ(PlayerPrefManager::coins, 40);
}

// ---- persisting ------------------------------------------------------------------------------------

TEST_F(CurrencyStoreTest, UpdatesWriteTheirOwnKeyAndSaveIt) {
  PlayerPrefManager::coins = 1300;
  PlayerPrefManager::gold = 20;
  // Both balances have changed by now, but this call saves only the coins. The gold key does not
  // exist until UpdateGold.
  PlayerPrefManager::UpdateCoin();
  EXPECT_EQ(onDisk("Coins"), 1300);
  EXPECT_EQ(onDisk("Gold"), std::nullopt);
  PlayerPrefManager::UpdateGold();
  EXPECT_EQ(onDisk("Gold"), 20);
  EXPECT_FALSE(prefs().hasUnsavedChanges());
}

// savedKey names the one balance the button must put on disk. The other key must not appear there
// at all.
struct ButtonCase {
  const char* method;
  int coins, gold;
  int expectCoins, expectGold;
  const char* savedKey;
};

class ButtonTest : public CurrencyStoreTest, public ::testing::WithParamInterface<ButtonCase> {};

// No frame runs after the button's method, so the save has to happen inside the method and not in
// some later update.
TEST_P(ButtonTest, ChangesTheBalanceAndSavesIt) {
  const ButtonCase& c = GetParam();
  livePrefManager();
  // Set after the manager's load, which would otherwise overwrite them.
  PlayerPrefManager::coins = c.coins;
  PlayerPrefManager::gold = c.gold;
  auto& buttons = SceneObject::create("Settings").addComponent<CoinsManager>();
  ASSERT_TRUE(engine::invokeMethod(buttons, c.method));
  EXPECT_EQ(PlayerPrefManager::coins, c.expectCoins);
  EXPECT_EQ(PlayerPrefManager::gold, c.expectGold);
  const bool coinKey = std::string(c.savedKey) == "Coins";
  EXPECT_EQ(onDisk(c.savedKey), coinKey ? c.expectCoins : c.expectGold);
  EXPECT_EQ(onDisk(coinKey ? "Gold" : "Coins"), std::nullopt);
}

// DecreaseCoin takes 10 from any balance above zero, so 1 becomes -9, while 0 and -5 stay as they
// are. IncreaseCoin adds 1000, taking -5 to 995, and ADDGold adds 100, taking -30 to 70.
INSTANTIATE_TEST_SUITE_P(
    Debug, ButtonTest,
    ::testing::Values(ButtonCase{"DecreaseCoin", 0, 0, 0, 0, "Coins"},  // nothing taken, saved all the same
                      ButtonCase{"DecreaseCoin", 1, 0, -9, 0, "Coins"},
                      ButtonCase{"DecreaseCoin", 5, 0, -5, 0, "Coins"},
                      ButtonCase{"DecreaseCoin", -5, 0, -5, 0, "Coins"},
                      ButtonCase{"DecreaseCoin", 1000, 3, 990, 3, "Coins"},
                      ButtonCase{"IncreaseCoin", -5, 0, 995, 0, "Coins"}, ButtonCase{"ADDGold", 7, -30, 7, 70, "Gold"}),
    [](const auto& info) { return std::string(info.param.method) + "_" + std::to_string(info.index); });

// Two of the four keys are not balances, to show that the wipe covers the whole store. Saving them
// first puts values on disk that can be seen to remain or go.
TEST_F(CurrencyStoreTest, DeleteDataZeroesTheBalancesAndWipesEveryKey) {
  prefs().setInt("Coins", 5000);
  prefs().setInt("Gold", 30);
  prefs().setInt("levelReached", 4);
  prefs().setInt("widgetKey", 1);
  prefs().save();
  livePrefManager();
  auto& buttons = SceneObject::create("Settings").addComponent<CoinsManager>();
  ASSERT_TRUE(engine::invokeMethod(buttons, "DeleteData"));
  EXPECT_EQ(PlayerPrefManager::coins, 0);
  EXPECT_EQ(PlayerPrefManager::gold, 0);
  for (const char* key : {"Coins", "Gold", "levelReached", "widgetKey"}) EXPECT_FALSE(prefs().hasKey(key)) << key;
  // With the key gone the read gives the caller's default, 1, and not the old 4.
  EXPECT_EQ(prefs().getInt("levelReached", 1), 1);
  // The zeroed balances are on disk at once; the wipe follows with the next save.
  EXPECT_EQ(onDisk("Coins"), 0);
  // The old value is still in the file because the wipe has so far happened only in the store's
  // memory.
  EXPECT_EQ(onDisk("levelReached"), 4);
  prefs().save();
  for (const char* key : {"Coins", "Gold", "levelReached", "widgetKey"}) EXPECT_EQ(onDisk(key), std::nullopt) << key;
}

// ---- labels ----------------------------------------------------------------------------------------

struct LabelCase {
  // The text the label was designed with, from which only the part before the first colon
  // survives.
  const char* designed;
  int balance;
  const char* shown;
};

// balanceLabel depends on its two arguments alone, so these cases need no runtime or data folder.
class BalanceLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(BalanceLabelTest, KeepsWhatStandsBeforeTheFirstColon) {
  EXPECT_EQ(balanceLabel(GetParam().designed, GetParam().balance), GetParam().shown);
}

// Text without a colon is kept whole and gets one, so "Coins" becomes "Coins:3". A space before
// the colon stays and one after it is dropped: "Coins : 12" turns into "Coins :1000000". With "::"
// nothing stands before the first colon, which leaves ":7".
INSTANTIATE_TEST_SUITE_P(Texts, BalanceLabelTest,
                         ::testing::Values(LabelCase{"Coins:0", 250, "Coins:250"}, LabelCase{"Gold:0", 0, "Gold:0"},
                                           LabelCase{"", 250, ":250"}, LabelCase{"Coins", 3, "Coins:3"},
                                           LabelCase{"a:b:c", -5, "a:-5"}, LabelCase{"::", 7, ":7"},
                                           LabelCase{"Coins : 12", 1000000, "Coins :1000000"},
                                           LabelCase{"Gold:", INT_MIN, "Gold:-2147483648"}));

// The labels exist before the manager does, and still show the loaded balances by the end of its
// first frame.
TEST_F(CurrencyStoreTest, LabelsShowTheLoadedBalancesEveryFrame) {
  prefs().setInt("Coins", 1300);
  prefs().setInt("Gold", 20);
  engine::Text& coins = label<TotalCoin>("Coins:0");
  engine::Text& gold = label<TotalGold>("Gold:0");
  livePrefManager();
  EXPECT_EQ(coins.text, "Coins:1300");
  EXPECT_EQ(gold.text, "Gold:20");
  // Changed without any call to the manager: the label picks it up by reading the balance each
  // frame.
  PlayerPrefManager::coins = -10;
  frames(2);
  EXPECT_EQ(coins.text, "Coins:-10");
}

TEST_F(CurrencyStoreTest, FirstRunShowsZeroes) {
  engine::Text& coins = label<TotalCoin>("Coins:0");
  engine::Text& gold = label<TotalGold>("Gold:0");
  livePrefManager();
  EXPECT_EQ(coins.text, "Coins:0");
  EXPECT_EQ(gold.text, "Gold:0");
}

// The coin label only reads, so 500 stays in memory through three frames. The gold label writes
// its balance and saves it, and it leaves the coins alone even then.
TEST_F(CurrencyStoreTest, OnlyTheGoldLabelWritesTheStore) {
  label<TotalCoin>("Coins:0");
  livePrefManager();
  PlayerPrefManager::coins = 500;
  frames(3);
  EXPECT_FALSE(prefs().hasKey("Coins"));
  label<TotalGold>("Gold:0");
  PlayerPrefManager::gold = 8;
  frames(1);
  EXPECT_EQ(onDisk("Gold"), 8);
  EXPECT_FALSE(prefs().hasKey("Coins"));
}

// Watches SQLite's write-ahead log, the file next to the database that commits are written to. If
// neither its time nor its size changes over 30 frames, nothing was committed.
TEST_F(CurrencyStoreTest, GoldLabelSavesEveryFrameWithoutRewritingAnUnchangedBalance) {
  label<TotalGold>("Gold:0");
  livePrefManager();
  // The first save of gold must be over before the log is measured, or it would count as a change.
  ASSERT_EQ(onDisk("Gold"), 0);
  fs::path wal = storeFile();
  // Appends to the file name itself. The path operator /= would look for a file inside a folder
  // instead.
  wal += "-wal";
  ASSERT_TRUE(fs::exists(wal));
  const auto walTime = fs::last_write_time(wal);
  const auto walSize = fs::file_size(wal);
  frames(30);
  EXPECT_FALSE(prefs().hasUnsavedChanges());
  EXPECT_EQ(fs::last_write_time(wal), walTime);
  EXPECT_EQ(fs::file_size(wal), walSize);
  // A change made without UpdateGold reaches the disk on the label's next frame.
  PlayerPrefManager::gold = 60;
  frames(1);
  EXPECT_EQ(onDisk("Gold"), 60);
}

// Without the load the label would save the start-up gold of 10 over the stored 40 on its very
// first frame.
TEST_F(CurrencyStoreTest, GoldLabelWithoutAPrefManagerLoadsBeforeItWrites) {
  prefs().setInt("Gold", 40);
  prefs().setInt("Coins", 900);
  prefs().save();
  engine::Text& gold = label<TotalGold>("Gold:0");
  engine::Text& coins = label<TotalCoin>("Coins:0");
  frames(1);
  EXPECT_EQ(gold.text, "Gold:40");
  EXPECT_EQ(coins.text, "Coins:900");
  EXPECT_EQ(onDisk("Gold"), 40);
}

// With no Text beside it, TotalGold skips the write as well as the display, so the gold key never
// comes into being.
TEST_F(CurrencyStoreTest, LabelWithoutTextDoesNothing) {
  livePrefManager();
  SceneObject::create("Bare").addComponent<TotalGold>();
  PlayerPrefManager::gold = 5;
  frames(2);
  EXPECT_FALSE(prefs().hasKey("Gold"));
}

}  // namespace
