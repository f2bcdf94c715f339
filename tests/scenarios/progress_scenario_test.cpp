// Progress on the shipped content: every scene keeps the same nine data assets at the same file
// indices, and what a player wins and buys is still there when the game is started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/persist/data_asset.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/persist/pso.h"
#include "game/economy/persistable_so.h"
#include "game/economy/player_pref_manager.h"
#include "game/game_types.h"
#include "game/weapons/gun_description_asset.h"
#include "scenarios/level1_player.h"
#include "scenarios/tap.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

constexpr float kDt = 1.0f / 60.0f;

// The files' indices are fixed for good: a saved GameData_3.pso is the shotgun's in every version.
const std::vector<std::string> kPersisted = {
    "Assult", "machineGun",    "pistol",         "shotGun",          "shoulderLaunchedMissile",
    "sniper", "subMachinegun", "PlayerSettings", "HelicopterRockets"};

TEST(PersistedAssets, EverySceneKeepsTheSameNineAssetsAtTheirIndices) {
  registerAllTypes();
  engine::ContentLibrary& library = engine::content();
  ASSERT_FALSE(library.project().scenes.empty());
  for (const std::string& name : library.project().scenes) {
    SCOPED_TRACE(name);
    std::vector<std::string> errors;
    std::unique_ptr<engine::Scene> scene = library.loadScene(name, errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    std::vector<PersistableSO*> persisters;
    for (const auto& root : scene->roots())
      for (PersistableSO* p : root->getComponentsInChildren<PersistableSO>(true)) persisters.push_back(p);
    ASSERT_EQ(persisters.size(), 1u) << "one persister per scene";
    EXPECT_EQ(persisters[0]->persisterName, "GameData");
    std::vector<std::string> assets;
    for (const engine::DataAsset* a : persisters[0]->objectsToPersist) assets.push_back(a ? a->assetName() : "");
    EXPECT_EQ(assets, kPersisted);
  }
}

// The shipped game from the start-up scene with scripted input: win Level1, collect the reward, buy
// the assault rifle and upgrade the pistol on the weapon page, leave the menu and close the game;
// started again on the same data folder, the game has all of it.
class ProgressScenario : public gwtest::EngineTest {
 protected:
  ProgressScenario() {
    registerAllTypes();
    engine::statics::resetAll();
    folder = gwtest::ownTempDir("progress_scenario");
    fs::remove_all(folder);
    engine::setDataFolder(folder);
    engine::random::seed(1);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  }
  ~ProgressScenario() override { engine::setDataFolder({}); }

  std::string scene() { return engine::Runtime::current().service<engine::SceneManager>().activeSceneName(); }
  void runUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine::Runtime::current().clock().time + seconds;
    while (!done() && engine::Runtime::current().clock().time < end) engine::Runtime::current().frame(kDt);
  }
  // An object by path from a root object ("Canvas/#5/AmmoCards/#2/Buy").
  static SceneObject& at(const std::string& path) {
    SceneObject* o = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
      const size_t slash = std::min(path.find('/', start), path.size());
      const std::string part = path.substr(start, slash - start);
      if (!o) {
        o = engine::findObject(part);
      } else if (part[0] == '#') {
        o = o->child(std::stoul(part.substr(1)));
      } else {
        o = o->findChild(part);
      }
      if (!o) break;
      start = slash + 1;
    }
    if (!o) ADD_FAILURE() << path << " is missing";
    return o ? *o : engine::SceneObject::create("missing");
  }
  // A player's tap on the object.
  void tap(const std::string& path) {
    const SceneObject& o = at(path);
    ASSERT_TRUE(o.activeInHierarchy()) << path << " is not on screen";
    gwtest::tap(rt, *input, o, kDt);
  }
  // The reward panel pays while its stars and decorations appear; then its Close button.
  void collectTheReward() {
    input->device() = {};
    runUntil([] { return false; }, 2.2);
    tap("RewardPannel/CloseButton");
  }
  static gunDesDataAsset& gun(const char* name) { return *engine::DataAssets::find<gunDesDataAsset>(name); }

  fs::path folder;
  engine::ScriptedInput* input = nullptr;
};

TEST_F(ProgressScenario, WhatIsWonAndBoughtIsKeptOverARestart) {
  ASSERT_TRUE(rt.service<engine::SceneManager>().loadScene("Startup"));
  runUntil([&] { return scene() == "Main"; }, 7);
  tap("TitleCanvas/Play");
  ASSERT_EQ(scene(), "MainMenuCurrent");
  rt.frame(kDt);
  tap("Canvas/#2/Level1Button");
  runUntil([&] { return scene() == "Level1"; }, 5);
  ASSERT_EQ(scene(), "Level1");
  while (scene() == "Level1" && rt.clock().time < 300) {
    gwtest::aimAndFire(*input);
    rt.frame(kDt);
  }
  ASSERT_EQ(scene(), "MainMenuCurrent");
  collectTheReward();
  const int paid = PlayerPrefManager::coins;
  ASSERT_GT(paid, 13000 + 500) << "the reward pays for the rifle and an upgrade";

  tap("Canvas/#2/WeaponsButton");
  tap("Canvas/#5/TabStrip/Tab2");
  tap("Canvas/#5/AmmoCards/#2/Buy");
  tap("Canvas/#5/TabStrip/Tab0");
  tap("Canvas/#5/AmmoCards/#0/Upgrade");
  EXPECT_EQ(PlayerPrefManager::coins, paid - 13000 - 500);
  EXPECT_TRUE(gun("Assult").Buy);
  EXPECT_FALSE(at("Canvas/#5/AmmoCards/#2/Buy").activeSelf()) << "an owned gun has no Buy button";
  const int reserve = gun("Assult").AmmoReserve;
  EXPECT_LT(reserve, 300) << "Level1 was fought with the rifle's reserve";
  tap("Canvas/#5/Back");
  tap("Canvas/#1/Quit");  // to the title screen
  rt.frame(kDt);
  ASSERT_EQ(scene(), "Main");
  tap("TitleCanvas/Quit");
  ASSERT_TRUE(rt.quitRequested());

  // The game started again on the same data folder.
  engine::Runtime again;
  engine::statics::resetAll();
  ASSERT_FALSE(gun("Assult").Buy) << "first-run values until the files are loaded";
  ASSERT_TRUE(again.service<engine::SceneManager>().loadScene("Startup"));
  EXPECT_TRUE(gun("Assult").Buy);
  EXPECT_EQ(gun("Assult").AmmoReserve, reserve);
  EXPECT_EQ(gun("pistol").upgradeStar, 4);
  EXPECT_EQ(gun("pistol").Damage, 7);
  EXPECT_EQ(gun("pistol").upgradeAmount, 1000);
  runUntil([&] { return scene() == "Main"; }, 7);
  ASSERT_EQ(scene(), "Main");
  again.frame(kDt);  // the title screen loads the balances on its first frame
  EXPECT_EQ(PlayerPrefManager::coins, paid - 13000 - 500);
}

}  // namespace
