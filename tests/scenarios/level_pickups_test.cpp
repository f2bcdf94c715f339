// The health pack, the booster button and the flashlight button in every level with a HUD, as shipped:
// touching the pack heals, the booster button spends a stored booster from the player settings, and
// the flashlight button switches the player's light.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/scene_manager.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "game/core/player_settings_asset.h"
#include "game/game_types.h"
#include "game/player/flash_light.h"
#include "game/player/health_pack.h"
#include "game/player/player_health.h"
#include "support/engine_test.h"
#include "tap.h"

namespace {

// Runs one test body against four levels, each loaded by a fresh fixture with scripted input in
// place of a person. The body moves the player onto the health pack, then taps HUD controls found
// by child index, and reads the outcome from the player's health, the stored stock and which
// objects are active. All steps share one scene and one health value, so the starting health is
// read again before each change.
constexpr float kDt = 0.02f;

class LevelPickupsScenario : public gwtest::EngineTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Statics, preferences and the random seed are set to a known state before the scene loads, so
  // its objects start from that state. The folder name carries the level, as in pickups_Level1,
  // which keeps the instances apart.
  LevelPickupsScenario() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir(std::string("pickups_") + GetParam()));
    engine::preferences().deleteAll();
    engine::random::seed(1);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    loaded = rt.service<engine::SceneManager>().loadScene(GetParam());
  }

  engine::ScriptedInput* input = nullptr;
  bool loaded = false;
};

TEST_P(LevelPickupsScenario, PackBoosterAndFlashlight) {
  ASSERT_TRUE(loaded);
  frames(5, kDt);
  engine::SceneObject* player = engine::findObject("Player");
  engine::SceneObject* hud = engine::findObject("Hud Canvas");
  ASSERT_TRUE(player && hud);
  auto* health = player->getComponent<PlayerHealth>();
  // Held as a Ref because it tests false once the pack is gone, which is checked after the touch.
  engine::Ref<engine::SceneObject> pack = engine::findObject("HealthPack");
  ASSERT_TRUE(pack) << "every level with a HUD has a health pack";

  int before = health->currentHealth;
  player->transform().setPosition(pack->transform().position() + engine::Vec3{0, 1.85f, 0});
  frames(3, kDt);
  EXPECT_EQ(health->currentHealth, before + 100);
  EXPECT_FALSE(pack);
  EXPECT_TRUE(hud->child(kHealthPickupIndicator)->activeSelf());
  // 80 frames of 0.02 s give the label 1.6 s to disappear.
  frames(80, kDt);
  EXPECT_FALSE(hud->child(kHealthPickupIndicator)->activeSelf()) << "the label goes once read";

  auto* booster = hud->getComponent<HealthBooster>();
  ASSERT_TRUE(booster && booster->playerobject) << "the booster reads the persisted player settings";
  // With 1 stored, the tap adds 100 health and leaves 0. With 0 stored, health must stay put and
  // the stock must not drop to -1.
  for (int stock : {1, 0}) {
    booster->playerobject->healthBooster = stock;
    before = health->currentHealth;
    gwtest::tap(rt, *input, *hud->child(11), kDt);
    EXPECT_EQ(health->currentHealth, before + (stock > 0 ? 100 : 0)) << "stock " << stock;
    EXPECT_EQ(booster->playerobject->healthBooster, 0);
  }

  engine::SceneObject* light = player->child(kPlayerFlashlight);
  EXPECT_FALSE(light->activeSelf());
  gwtest::tap(rt, *input, *hud->child(21), kDt);
  frames(1, kDt);
  EXPECT_TRUE(light->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPickupsScenario, ::testing::Values("Level1", "Level2", "Level4", "Level5"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
