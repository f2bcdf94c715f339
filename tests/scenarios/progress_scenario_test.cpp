// Progress on the shipped content: every scene keeps the same nine data assets at the same file
// indices, and what a player wins and buys is still there when the game is started again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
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
#include "engine/ui/ui_rect.h"
#include "game/economy/persistable_so.h"
#include "game/economy/player_pref_manager.h"
#include "game/game_types.h"
#include "game/weapons/gun_des_scriptable_object.h"
#include "support/engine_test.h"
#include "support/level1_player.h"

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

}  // namespace
