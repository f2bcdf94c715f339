// The persister: one file per list index, saved when it is deactivated and loaded when it is
// activated; missing and damaged files, failing saves, files of another writer, and scene switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/persist/asset_json.h"
#include "engine/persist/files.h"
#include "engine/persist/nrbf.h"
#include "engine/persist/pso.h"
#include "game/core/helicopter_rockets_asset.h"
#include "game/core/player_settings_asset.h"
#include "game/economy/economy_test.h"
#include "game/economy/persistable_so.h"
#include "game/weapons/gun_description_asset.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

// Exercises a persister against real files: activating its object reads Guns_0.pso, Guns_1.pso and
// so on into the listed assets, and deactivating it writes them back. Most tests first call
// saveChangedValues, which leaves changed values on disk and the first values in memory, then
// activate a new persister and look at what came across. The assets belong to the process and the
// captured log is shared, so the helper puts the assets back and empties the log before a test
// counts messages.
class PersisterTest : public gwtest::EconomyTest {
 protected:
  // These initializers run after the base constructor, so the types are registered and the statics
  // are back at their start values before an asset is looked up or created.
  gunDesDataAsset& rifle = asset<gunDesDataAsset>("TestRifle");
  PlayerSettingsDataAssets& settings = asset<PlayerSettingsDataAssets>("TestSettings");
  HelicopDataAsset& helicopter = asset<HelicopDataAsset>("TestHelicopter");

  // The position here is the file index: 0 rifle, 1 settings, 2 helicopter. Tests that touch
  // file(1) rely on settings standing in the middle.
  std::vector<engine::DataAsset*> all() { return {&rifle, &settings, &helicopter}; }

  // A persister on an object of its own; it loads at once unless `active` is false.
  PersistableSO& persister(std::vector<engine::DataAsset*> list, bool active = true, const char* name = "Guns") {
    SceneObject& o = SceneObject::create("Persistence");
    // The object stays inactive while the component is added and filled. Activation would
    // otherwise come before the name and the list are set, and there would be nothing to load.
    o.setActive(false);
    auto& p = o.addComponent<PersistableSO>();
    p.persisterName = name;
    p.objectsToPersist = std::move(list);
    o.setActive(active);
    return p;
  }
  // Matches the default name of persister(); a persister with another name writes elsewhere.
  fs::path file(int index) const { return folder / ("Guns_" + std::to_string(index) + ".pso"); }
  // Saved values that differ from the first ones in every asset.
  void saveChangedValues() {
    rifle.Damage = 14;
    rifle.Buy = true;
    settings.SecondChance = 3;
    helicopter._RocketCount = 2;
    PersistableSO& p = persister(all());
    // Deactivating is what saves, so it must come before the reset below; the other way round the
    // files would hold the first values.
    p.object().setActive(false);
    engine::statics::resetAll();  // back to the first values, as at a new launch
    // The first activation found no files, and its messages would spoil the counts that the tests
    // make later.
    engine::log::clearCaptured();
  }
  // Each flag says whether that asset should hold its saved value or still its first one, which is
  // zero or false for these fields.
  void expectChangedValues(bool rifleToo, bool settingsToo, bool helicopterToo) {
    EXPECT_EQ(rifle.Damage, rifleToo ? 14 : 0);
    EXPECT_EQ(rifle.Buy, rifleToo);
    EXPECT_EQ(settings.SecondChance, settingsToo ? 3 : 0);
    EXPECT_EQ(helicopter._RocketCount, helicopterToo ? 2 : 0);
  }
};

TEST_F(PersisterTest, SavesEachAssetUnderItsIndexWhenDeactivated) {
  rifle.Damage = 14;
  helicopter.haveRocket = true;
  PersistableSO& p = persister(all());
  EXPECT_FALSE(fs::exists(file(0))) << "nothing is written while the persister is active";
  p.object().setActive(false);
  for (int i = 0; i < 3; ++i) {
    auto text = engine::readPsoFile(file(i));
    ASSERT_TRUE(text.ok()) << text.error();
    // The file must hold exactly the JSON text of the asset at the same index, so a mix-up in the
    // order fails here.
    EXPECT_EQ(text.value(), engine::writeAssetJson(*all()[static_cast<size_t>(i)]).value());
  }
  // The literal also shows that a field at its first value is written, not left out.
  EXPECT_EQ(engine::readPsoFile(file(2)).value(), R"({"_RocketCount":0,"haveRocket":true})");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != "preferences.sqlite3") files.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Guns_0.pso", "Guns_1.pso", "Guns_2.pso"})) << "and nothing else";
}

TEST_F(PersisterTest, LoadsEveryFileWhenActivated) {
  saveChangedValues();
  // Shows that memory really went back to the first values; without this the last check could pass
  // with nothing loaded.
  expectChangedValues(false, false, false);
  persister(all());
  expectChangedValues(true, true, true);
  EXPECT_TRUE(engine::log::captured().empty());
}

TEST_F(PersisterTest, AMissingFileLeavesItsAssetAndIsReportedOnce) {
  saveChangedValues();
  fs::remove(file(1));
  // 9 is neither the first value 0 nor the saved 3, so a reset and a load would both be noticed.
  settings.SecondChance = 9;  // the asset's current value
  PersistableSO& p = persister(all());
  EXPECT_EQ(settings.SecondChance, 9);
  EXPECT_EQ(rifle.Damage, 14);
  EXPECT_EQ(helicopter._RocketCount, 2);
  ASSERT_EQ(engine::log::captured().size(), 1u);
  EXPECT_EQ(engine::log::captured()[0].text, "no saved Guns_1.pso yet: TestSettings keeps its values");
  fs::remove(file(1));
  p.object().setActive(false);  // saves all three
  // The deactivation has just written the file again, so it is removed once more to make the
  // second activation miss it too.
  fs::remove(file(1));
  p.object().setActive(true);
  EXPECT_EQ(engine::log::captured().size(), 1u) << "reported once per run";
}

struct Damage {
  const char* name;
  // Gets the bytes of a good save, so a case can cut them; the other cases ignore the argument and
  // build their own.
  std::string (*bytes)(const std::string& whole);  // the damaged file, made from the whole one
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

class DamagedFile : public PersisterTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, LeavesItsAssetBlocksNothingAndIsReportedOnce) {
  saveChangedValues();
  const std::string bytes = GetParam().bytes(engine::readFile(file(1)).value());
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // persister opens the file.
  std::ofstream(file(1), std::ios::binary | std::ios::trunc) << bytes;
  settings.SecondChance = 9;
  PersistableSO& p = persister(all());
  EXPECT_EQ(settings.SecondChance, 9) << "the damaged file changes nothing";
  // Matters for the case with MultiRockets 5 beside a bad SecondChance: a loader that applied
  // members one at a time would leave 5 here.
  EXPECT_EQ(settings.MultiRockets, 0);
  EXPECT_EQ(rifle.Damage, 14) << "the files before it load";
  EXPECT_EQ(helicopter._RocketCount, 2) << "the files after it load";
  ASSERT_EQ(engine::log::captured().size(), 1u);
  EXPECT_EQ(engine::log::captured()[0].level, engine::log::Level::Error);
  EXPECT_NE(engine::log::captured()[0].text.find("Guns_1.pso"), std::string::npos) << engine::log::captured()[0].text;
  p.object().setActive(false);
  // The deactivation replaced the damaged file with a whole one, so the damage is put back before
  // the next load.
  std::ofstream(file(1), std::ios::binary | std::ios::trunc) << bytes;
  p.object().setActive(true);
  EXPECT_EQ(engine::log::captured().size(), 1u) << "reported once per run";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(Damage{"Empty", [](const std::string&) { return std::string(); }},
                      Damage{"Garbage", [](const std::string&) { return std::string("not a data-asset file"); }},
                      Damage{"CutShort", [](const std::string& whole) { return whole.substr(0, whole.size() - 3); }},
                      Damage{"NotJson",
                             [](const std::string&) { return engine::nrbf::writeString("{\"SecondChance\":"); }},
                      Damage{"NotAnObject", [](const std::string&) { return engine::nrbf::writeString("[1, 2]"); }},
                      // A bad member changes nothing, not even the good members beside it.
                      Damage{"MemberOfTheWrongType",
                             [](const std::string&) {
                               return engine::nrbf::writeString(R"({"MultiRockets":5,"SecondChance":"three"})");
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PersisterTest, AFailingSaveKeepsTheValuesAndIsReportedOnce) {
  fs::create_directories(folder);
  // A regular file stands where a parent directory is needed, so the data folder cannot be created
  // below it.
  std::ofstream(folder / "blocker") << "a file where the data folder should be";
  engine::setDataFolder(folder / "blocker" / "data");
  rifle.Damage = 14;
  PersistableSO& p = persister({&rifle});
  // Drops what the first activation said about the absent file, so that the count below covers the
  // two failing saves and the load between them.
  engine::log::clearCaptured();
  p.object().setActive(false);
  p.object().setActive(true);
  p.object().setActive(false);
  ASSERT_EQ(engine::log::captured().size(), 1u);
  EXPECT_EQ(engine::log::captured()[0].level, engine::log::Level::Error);
  EXPECT_NE(engine::log::captured()[0].text.find("Guns_0.pso"), std::string::npos);
  EXPECT_EQ(rifle.Damage, 14);
}

TEST_F(PersisterTest, ReadsAFileWrittenByAnotherProgram) {
  const fs::path tool =
      fs::path(std::getenv("GW_CONTENT_DIR") ? std::getenv("GW_CONTENT_DIR") : "content").parent_path() /
      "tests/tools/nrbf.py";
  // Runs an empty Python program to learn whether the interpreter exists; without it or the script
  // the test is skipped, not failed.
  if (!fs::exists(tool) || std::system("python3 -c '' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 or tests/tools/nrbf.py is not available";
  fs::create_directories(folder);
  // Members the asset lacks are ignored and fields the file lacks keep their values.
  std::ofstream(folder / "in.json") << R"({"Damage": 77, "Buy": true, "name": "Rifle ✓", "Recoil": 3})";
  ASSERT_EQ(std::system(("python3 '" + tool.string() + "' write '" + file(0).string() + "' < '" +
                         (folder / "in.json").string() + "'")
                            .c_str()),
            0);
  // The input has no BuyingAmount, so a loader that cleared absent fields would turn this 13000
  // into 0.
  rifle.BuyingAmount = 13000;
  persister({&rifle});
  EXPECT_EQ(rifle.Damage, 77);
  EXPECT_TRUE(rifle.Buy);
  // The check mark takes three bytes in UTF-8, so this also covers text whose byte count differs
  // from its character count.
  EXPECT_EQ(rifle.name, "Rifle ✓");
  EXPECT_EQ(rifle.BuyingAmount, 13000);
  EXPECT_TRUE(engine::log::captured().empty());
}

// Scene A's persister saves when A is left and scene B's loads when B starts: what was changed in A
// (a purchase in the menu) reaches B, and back again, instead of being reverted from older files.
TEST_F(PersisterTest, ChangesCrossASceneSwitchInBothDirections) {
  saveChangedValues();  // older files: Damage 14
  persister({&rifle});
  ASSERT_EQ(rifle.Damage, 14);
  auto sceneWithPersister = [&](const char* name) {
    auto scene = std::make_unique<engine::Scene>(name);
    SceneObject& o = scene->adopt(SceneObject::createDetached("Persistence"));
    auto& p = o.addComponent<PersistableSO>();
    p.persisterName = "Guns";
    p.objectsToPersist = {&rifle};
    return scene;
  };
  // Changed in memory only; the file still says 14. The switch has to save the old scene before
  // the new one loads, or 14 would come back.
  rifle.Damage = 18;
  rt.switchScene(sceneWithPersister("Level"));
  EXPECT_EQ(rifle.Damage, 18);
  rifle.Damage = 22;
  rt.switchScene(sceneWithPersister("Menu"));
  EXPECT_EQ(rifle.Damage, 22);
  // Puts the rifle back to its first value, so the 22 expected below can come only from the file
  // written when Level was left.
  engine::statics::resetAll();
  persister({&rifle});
  EXPECT_EQ(rifle.Damage, 22) << "the files hold the last scene's values";
}

}  // namespace
