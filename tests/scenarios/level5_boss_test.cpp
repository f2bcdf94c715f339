// Level5 as shipped, played headless with scripted input: the player faces the boss with the HUD's
// multi-rocket and missile buttons and a grenade from the G key. The boss goes down, drops its health
// pack, the level is won and level 6 stored; back in the menu the reward panel pays and, once closed,
// the boss bonus pays its 1000 coins. Left alone, the boss walks up and slams the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/packages/ai_agent.h"
#include "engine/persist/data_asset.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/button.h"
#include "game/core/helicopter_rockets_asset.h"
#include "game/core/player_settings_asset.h"
#include "game/economy/bonus_coin_pannel_opener.h"
#include "game/economy/player_pref_manager.h"
#include "game/game_types.h"
#include "game/player/camera_controller.h"
#include "game/player/health_pack.h"
#include "game/player/player_health.h"
#include "game/weapons/grenade_slot.h"
#include "scenarios/tap.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyCode;
using engine::SceneObject;

constexpr float kDt = 0.02f;
constexpr float kLookRate = 2;  // degrees per frame at full stick, the rig's look sensitivity

class Level5Boss : public gwtest::EngineTest {
 protected:
  Level5Boss() {
    registerAllTypes();
    engine::statics::resetAll();
    fs::remove_all(folder);
    engine::setDataFolder(folder);
    engine::preferences().deleteAll();
    engine::random::seed(1);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    loaded = rt.service<engine::SceneManager>().loadScene("Level5");
    settings = engine::DataAssets::find<PlayerSettingsDataAssets>("PlayerSettings");
    heli = engine::DataAssets::find<HelicopDataAsset>("HelicopterRockets");
  }

  const std::string& scene() { return rt.service<engine::SceneManager>().activeSceneName(); }
  engine::AiAgent* boss() {
    SceneObject* o = engine::findObject("Boss");
    return o ? o->getComponent<engine::AiAgent>() : nullptr;
  }
  SceneObject& hud(size_t child) { return *engine::findObject("Hud Canvas")->child(child); }
  bool usable(size_t child) {
    const engine::Button* b = hud(child).getComponent<engine::Button>();
    return hud(child).activeInHierarchy() && b && b->interactable;
  }
  void tap(const SceneObject& o) { gwtest::tap(rt, *input, o, kDt); }
  float bossDistance() {
    const engine::Vec3 d = engine::findObject("Boss")->transform().position() - player().transform().position();
    return std::hypot(d.x, d.z);
  }
  SceneObject& player() { return *engine::findObject("Player"); }

  // One frame with the view turned towards the boss's chest.
  void faceTheBoss() {
    const engine::Transform& eye = engine::findWithTag("MainCamera")->transform();
    const engine::Vec3 to = engine::findObject("Boss")->transform().position() + engine::Vec3(0, 2, 0) - eye.position();
    const float yaw = glm::degrees(std::atan2(glm::dot(to, eye.right()), glm::dot(to, eye.forward())));
    const float pitch = glm::degrees(std::atan2(glm::dot(to, eye.up()), glm::dot(to, eye.forward())));
    input->device().rightStick = {std::clamp(yaw / kLookRate, -1.0f, 1.0f), std::clamp(pitch / kLookRate, -1.0f, 1.0f)};
    rt.frame(kDt);
  }
  // Faces the boss until `done` holds or `seconds` have passed; says whether it held.
  template <class Done>
  bool faceTheBossUntil(Done done, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      faceTheBoss();
    }
    return done();
  }

  int healthPacks() { return static_cast<int>(engine::findObjectsOfType<HealthPack>().size()); }
  int coinsOnDisk() const { return engine::PreferenceStore(folder / "preferences.sqlite3").getInt("Coins", -1); }

  const fs::path folder = gwtest::ownTempDir("level5_boss");
  engine::ScriptedInput* input = nullptr;
  bool loaded = false;
  PlayerSettingsDataAssets* settings = nullptr;
  HelicopDataAsset* heli = nullptr;
};

TEST_F(Level5Boss, RocketsAndAGrenadeBringTheBossDownWinTheLevelAndTheMenuPaysTheBossBonus) {
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(settings && heli);
  ASSERT_NE(boss(), nullptr);
  const float startHealth = boss()->health;
  const int multiRockets = settings->MultiRockets, missiles = heli->_RocketCount;
  ASSERT_GE(multiRockets, 1);
  ASSERT_GE(missiles, 1);
  GrenadeSlot* slot = player().findChild("GrenadeSlot")->getComponent<GrenadeSlot>();
  const int grenades = slot->grenadeQuantity;
  const int packs = healthPacks();
  frames(2, kDt);
  EXPECT_FALSE(usable(10)) << "no target for the multi-rocket yet";

  // The helicopter's missile, once its launcher has the boss in reach: the request waits for a
  // target in reach, which the circling helicopter may lose and find again.
  ASSERT_TRUE(faceTheBossUntil([&] { return usable(0); }, 30)) << "the missile button never became usable";
  tap(hud(0));
  ASSERT_TRUE(faceTheBossUntil([&] { return boss()->health <= startHealth - 50; }, 20)) << boss()->health;
  EXPECT_EQ(heli->_RocketCount, missiles - 1);

  // The boss comes into the player's launcher's reach: the multi-rocket's two homing rockets.
  ASSERT_TRUE(faceTheBossUntil([&] { return usable(10); }, 40)) << "the multi-rocket button never became usable";
  tap(hud(10));
  ASSERT_TRUE(faceTheBossUntil([&] { return boss()->health <= startHealth - 150; }, 3)) << boss()->health;
  EXPECT_EQ(settings->MultiRockets, multiRockets - 1);
  EXPECT_FALSE(boss()->isDead());

  // A grenade thrown at the boss as it closes in: G held while the throw gets under way.
  ASSERT_TRUE(faceTheBossUntil([&] { return bossDistance() < 10; }, 30));
  input->press(KeyCode::G);
  for (int i = 0; i < 35; ++i) faceTheBoss();
  input->release(KeyCode::G);
  EXPECT_EQ(slot->grenadeQuantity, grenades - 1);
  ASSERT_TRUE(faceTheBossUntil([&] { return boss()->isDead(); }, 4)) << "the grenade missed the boss";
  EXPECT_TRUE(BonusCoinPannelOpener::bossKilled);
  EXPECT_EQ(healthPacks(), packs + 1) << "the boss's gift";
  EXPECT_EQ(engine::log::count("Level Won"), 1);
  EXPECT_EQ(engine::preferences().getInt("levelReached", -1), 6);

  // Back in the menu: the level's reward, then the boss bonus.
  for (float t = 0; t < 6 && scene() != "MainMenuCurrent"; t += kDt) rt.frame(kDt);
  ASSERT_EQ(scene(), "MainMenuCurrent");
  runFor(2.2f, kDt);
  SceneObject& canvas = *engine::findObject("Canvas");
  ASSERT_TRUE(canvas.child(4)->activeSelf()) << "the reward panel is open";
  const int rewarded = PlayerPrefManager::coins;
  EXPECT_EQ(rewarded, 100 + 100) << "the boss's 100 points and one star's bonus";
  tap(*engine::findObject("RewardPannel")->findChild("CloseButton"));
  frames(2, kDt);
  ASSERT_TRUE(canvas.child(13)->activeSelf()) << "the boss bonus panel follows the reward panel";
  tap(*canvas.child(13)->findChild("Box")->findChild("Collect"));
  EXPECT_EQ(PlayerPrefManager::coins, rewarded + 1000);
  EXPECT_EQ(coinsOnDisk(), rewarded + 1000);
  EXPECT_FALSE(BonusCoinPannelOpener::bossKilled);
}

TEST_F(Level5Boss, LeftAloneTheBossWalksUpAndSlamsThePlayer) {
  ASSERT_TRUE(loaded);
  PlayerHealth* health = player().getComponent<PlayerHealth>();
  CameraController* camera = player().getComponentInChildren<CameraController>();
  ASSERT_TRUE(health && camera);
  const int start = health->currentHealth;
  ASSERT_TRUE(faceTheBossUntil([&] { return hud(13).activeSelf(); }, 60)) << "no slam";
  EXPECT_LE(health->currentHealth, start - 25);
  EXPECT_FLOAT_EQ(camera->shakePower, 0.6f) << "a slam shakes the camera hard";
}

}  // namespace
