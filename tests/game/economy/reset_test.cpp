// The reset to defaults: exactly the fields of its table change, every other field of the seven guns
// and the player settings keeps its value (bought guns stay bought; the pistol is always owned).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/type.h"
#include "game/core/player_settings_asset.h"
#include "game/economy/economy_test.h"
#include "game/economy/reset_assets.h"
#include "game/weapons/gun_description_asset.h"

namespace {

using Value = std::variant<int, float, bool>;
using Table = std::map<std::string, Value>;

// The values the reset writes, by asset; fields not listed must keep theirs.
const std::map<std::string, Table>& expected() {
  // Keyed by the slot name in ResetDataAssets, then by field name. The literal's type counts:
  // check reads an entry with std::get for the field's kind, so a float field needs 1.0f, and a
  // plain 1 would throw std::bad_variant_access. Leaving a field out is a statement too: sniper
  // has no upgradeStar entry, so the reset must not touch it.
  static const std::map<std::string, Table> table = {
      {"Assult",
       {{"upgradeStar", 2},
        {"DMGImage", 0.5f},
        {"ACC", 0.12f},
        {"FRate", 0.4f},
        {"Reload", 0.3f},
        {"critical", 0.2f},
        {"Duarbility", 1.0f},
        {"Damage", 10},
        {"CriticalUpgrade", 0.2f},
        {"ReloadUpgrade", 0.3f},
        {"ACCUpgrade", 0.12f},
        {"FrateUpgrade", 0.4f},
        {"DMGUpgrade", 0.2f},
        {"upgradeAmount", 5000},
        {"BuyingAmount", 13000}}},
      {"machineGun",
       {{"upgradeStar", 0},
        {"DMGImage", 0.5f},
        {"Damage", 30},
        {"CriticalUpgrade", 0.1f},
        {"ReloadUpgrade", 0.1f},
        {"ACCUpgrade", 0.3f},
        {"FrateUpgrade", 0.1f},
        {"DMGUpgrade", 0.2f},
        {"upgradeAmount", 7000},
        {"BuyingAmount", 20000}}},
      {"pistol",
       {{"upgradeStar", 3},
        {"Damage", 3},
        {"CriticalUpgrade", 0.1f},
        {"ReloadUpgrade", 0.1f},
        {"ACCUpgrade", 0.2f},
        {"FrateUpgrade", 0.4f},
        {"DMGUpgrade", 0.01f},
        {"upgradeAmount", 500},
        {"Buy", true}}},
      {"shotGun",
       {{"upgradeStar", 0},
        {"Damage", 25},
        {"CriticalUpgrade", 0.2f},
        {"ReloadUpgrade", 0.2f},
        {"ACCUpgrade", 0.4f},
        {"FrateUpgrade", 0.1f},
        {"DMGUpgrade", 0.3f},
        {"upgradeAmount", 2000},
        {"BuyingAmount", 15000}}},
      {"sniper",
       {{"Damage", 40},
        {"CriticalUpgrade", 0.6f},
        {"ReloadUpgrade", 0.2f},
        {"ACCUpgrade", 0.3f},
        {"FrateUpgrade", 0.32f},
        {"DMGUpgrade", 0.5f},
        {"upgradeAmount", 40000},
        {"BuyingAmount", 25000}}},
      {"subMachinegun",
       {{"Damage", 50},
        {"CriticalUpgrade", 0.3f},
        {"ReloadUpgrade", 0.4f},
        {"ACCUpgrade", 0.4f},
        {"FrateUpgrade", 0.6f},
        {"DMGUpgrade", 0.5f},
        {"upgradeAmount", 10000},
        {"BuyingAmount", 35000}}},
      {"shoulderLaunchedMissile",
       {{"upgradeStar", 5}, {"Damage", 100}, {"upgradeAmount", 50000}, {"BuyingAmount", 100000}}},
      {"playerPrefrence",
       {{"healthBooster", 1},
        {"healthBoosterPrice", 1000},
        {"MultiRockets", 1},
        {"MultirocketPrice", 1000},
        {"SecondChance", 0},
        {"secondChancePrice", 1000},
        // Raised with rockets in stock, so the rocket button that ran dry works again.
        {"HaveMultirocketBool", true}}},
  };
  return table;
}

// One value for each kind of field, written everywhere before the reset so that an untouched field
// can be recognised afterwards.
struct Sentinel {
  int i;
  float f;
  bool b;
  friend void PrintTo(const Sentinel& s, std::ostream* os) { *os << s.i << "/" << s.f << "/" << s.b; }
};

// scramble fills an asset with the sentinel, the test runs the reset, and check walks the same
// field list, expecting the table's value where there is an entry and the sentinel elsewhere. Both
// walk the type's registered fields, so a field added there later is checked without a change
// here, and fails if the reset writes it without a table entry.
class ResetTest : public gwtest::EconomyTest, public ::testing::WithParamInterface<Sentinel> {
 protected:
  // Every int, float and bool field of `asset` to the sentinel; strings to "kept".
  static void scramble(const engine::TypeInfo& type, void* asset, const Sentinel& s) {
    for (const engine::FieldInfo& f : type.fields) {
      // The field's address comes as an untyped pointer, so the kind has to select the matching
      // cast.
      void* at = f.address(asset);
      switch (f.type->kind) {
        case engine::Kind::Int:
          *static_cast<int*>(at) = s.i;
          break;
        case engine::Kind::Float:
          *static_cast<float*>(at) = s.f;
          break;
        case engine::Kind::Bool:
          *static_cast<bool*>(at) = s.b;
          break;
        case engine::Kind::String:
          *static_cast<std::string*>(at) = "kept";
          break;
        default:
          // A field of another kind fails the test here, so it cannot pass unnoticed as one that
          // was never filled.
          ADD_FAILURE() << "unexpected field " << f.name;
      }
    }
  }
  static void check(const std::string& slot, const engine::TypeInfo& type, void* asset, const Sentinel& s) {
    // Throws std::out_of_range if the slot name is not a key of the table.
    const Table& table = expected().at(slot);
    for (const engine::FieldInfo& f : type.fields) {
      // Puts the slot and field, such as pistol.Buy, into each failure message; the loop would
      // otherwise report bare values.
      SCOPED_TRACE(slot + "." + f.name);
      const void* at = f.address(asset);
      auto it = table.find(f.name);
      switch (f.type->kind) {
        case engine::Kind::Int:
          // Damage of Assult has an entry, so 10 is expected in both runs. BuyingAmount of pistol
          // has none, so 7777 is expected in the first run and -3 in the second.
          EXPECT_EQ(*static_cast<const int*>(at), it == table.end() ? s.i : std::get<int>(it->second));
          break;
        case engine::Kind::Float:
          // Compares within a few units in the last place, not bit for bit.
          EXPECT_FLOAT_EQ(*static_cast<const float*>(at), it == table.end() ? s.f : std::get<float>(it->second));
          break;
        case engine::Kind::Bool:
          // Buy of Assult has no entry, so it must stay false in one run and true in the other; a
          // reset that wrote either value would fail one of them. For pistol, the run that starts
          // from false proves the write.
          EXPECT_EQ(*static_cast<const bool*>(at), it == table.end() ? s.b : std::get<bool>(it->second));
          break;
        default:
          // The table has no text entries, so a string field must still read as scramble left it.
          EXPECT_EQ(*static_cast<const std::string*>(at), "kept");
      }
    }
  }
};

TEST_P(ResetTest, WritesItsTableAndNothingElse) {
  engine::SceneObject& o = engine::SceneObject::create("Canvas");
  auto& reset = o.addComponent<ResetDataAssets>();
  // Pointers to members let one loop fill the seven gun slots. The order must match names below,
  // since the index pairs a slot with its table.
  gunDesDataAsset* ResetDataAssets::*slots[] = {&ResetDataAssets::Assult,
                                                &ResetDataAssets::machineGun,
                                                &ResetDataAssets::pistol,
                                                &ResetDataAssets::shotGun,
                                                &ResetDataAssets::sniper,
                                                &ResetDataAssets::subMachinegun,
                                                &ResetDataAssets::shoulderLaunchedMissile};
  const char* names[] = {
      "Assult", "machineGun", "pistol", "shotGun", "sniper", "subMachinegun", "shoulderLaunchedMissile"};
  for (size_t i = 0; i < 7; ++i) {
    // The asset's own name carries a prefix, while check gets the bare slot name, which is the
    // table's key.
    reset.*slots[i] = &asset<gunDesDataAsset>(std::string("Reset_") + names[i]);
    scramble(gunDesDataAsset::typeInfo(), reset.*slots[i], GetParam());
  }
  reset.playerPrefrence = &asset<PlayerSettingsDataAssets>("Reset_settings");
  // The settings have a different type and field list, so they go through the same steps outside
  // the loop.
  scramble(PlayerSettingsDataAssets::typeInfo(), reset.playerPrefrence, GetParam());

  // Looks the method up by its name, as a button binding does. A failed call ends the test here,
  // before every listed field is reported as unchanged.
  ASSERT_TRUE(engine::invokeMethod(reset, "resetToDefault"));  // as the settings panel's button calls it
  for (size_t i = 0; i < 7; ++i) check(names[i], gunDesDataAsset::typeInfo(), reset.*slots[i], GetParam());
  check("playerPrefrence", PlayerSettingsDataAssets::typeInfo(), reset.playerPrefrence, GetParam());
}

// Two sets of values before the reset, so that a field the reset leaves alone can be told from one it
// writes with a value that happens to be the same.
INSTANTIATE_TEST_SUITE_P(Before, ResetTest, ::testing::Values(Sentinel{7777, 7.5f, false}, Sentinel{-3, -0.25f, true}));

}  // namespace
