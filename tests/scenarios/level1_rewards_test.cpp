// The shipped game from its start-up scene, headless with scripted input and the desktop's simulated
// full-screen ads: the title screen, the menu, Level1 won, and back in the menu the reward panel pays
// three stars' worth of coins, the double-reward video pays twice the total once, and a restart on the
// same data folder starts with the coins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/scene_manager.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/packages/ad_service.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/economy/ad_manager.h"
#include "game/economy/player_pref_manager.h"
#include "game/game_types.h"
#include "scenarios/level1_player.h"
#include "scenarios/tap.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kAdSeconds = 5;

class Level1Rewards : public gwtest::EngineTest {
 protected:
  Level1Rewards() {
    registerAllTypes();
    engine::statics::resetAll();
    fs::remove_all(folder);
    engine::setDataFolder(folder);
    engine::random::seed(1);
    engine::adSettings() = {};
    engine::adSettings().simulateFullScreen = true;
    engine::adSettings().adSeconds = kAdSeconds;
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  }
  ~Level1Rewards() override { engine::adSettings() = {}; }

  const std::string& scene() { return rt.service<engine::SceneManager>().activeSceneName(); }
  void click(const SceneObject& o) { gwtest::tap(rt, *input, o, kDt); }
  // What a fresh open of the store file reads: only what was saved.
  int coinsOnDisk() const { return engine::PreferenceStore(folder / "preferences.sqlite3").getInt("Coins", -1); }
  static const std::string& textOf(const SceneObject* o) { return o->getComponent<engine::Text>()->text; }

  const fs::path folder = gwtest::ownTempDir("level1_rewards");
  engine::ScriptedInput* input = nullptr;
};

TEST_F(Level1Rewards, AWonLevelPaysItsStarsTheDoubledRewardOnceAndTheCoinsOutliveARestart) {
  ASSERT_TRUE(rt.service<engine::SceneManager>().loadScene("Startup"));
  runFor(6.2f, kDt);
  ASSERT_EQ(scene(), "Main");
  ASSERT_NE(AdManager::Instance(), nullptr) << "the start-up scene's ad manager";
  click(*engine::findObject("TitleCanvas")->findChild("Play"));
  ASSERT_EQ(scene(), "MainMenuCurrent");
  frames(1, kDt);
  engine::AdService& ads = engine::adService();
  click(*engine::findObject("Canvas")->child(2)->findChild("Level1Button"));
  EXPECT_TRUE(ads.fullScreen().showing && !ads.fullScreen().rewarded) << "an interstitial before the level";
  ads.closeFullScreen();
  for (int i = 0; i < 10 && scene() != "Level1"; ++i) frames(1, kDt);
  ASSERT_EQ(scene(), "Level1");

  while (scene() != "MainMenuCurrent" && rt.clock().time < 300) {
    gwtest::aimAndFire(*input);
    frames(1, kDt);
  }
  ASSERT_EQ(scene(), "MainMenuCurrent") << "Level1 was not won";
  input->device() = {};
  runFor(2.2f, kDt);  // the stars and the decorations are revealed

  SceneObject& canvas = *engine::findObject("Canvas");
  ASSERT_TRUE(canvas.child(4)->activeSelf()) << "the reward panel is open";
  EXPECT_FALSE(canvas.child(1)->activeSelf()) << "over the hidden main frame";
  SceneObject& panel = *engine::findObject("RewardPannel");
  for (size_t star : {1, 2, 3}) EXPECT_TRUE(panel.child(star)->activeSelf()) << "star " << star;
  for (size_t decoration = 5; decoration <= 10; ++decoration) EXPECT_TRUE(panel.child(decoration)->activeSelf());
  EXPECT_EQ(textOf(panel.child(4)->findChild("Score")), "Score        14000");
  EXPECT_EQ(textOf(panel.child(4)->findChild("StarBonus")), "300");
  EXPECT_EQ(textOf(panel.child(4)->findChild("Total")), "Total Coin   14300");
  EXPECT_EQ(PlayerPrefManager::coins, 14300) << "two payments of 7150";
  EXPECT_EQ(coinsOnDisk(), 14300);

  // The double button: a simulated video plays, then the grant adds twice the total, once.
  SceneObject& doubleButton = *panel.child(12);
  ASSERT_TRUE(doubleButton.activeSelf()) << "shown while a video is ready";
  click(doubleButton);
  EXPECT_TRUE(ads.fullScreen().showing && ads.fullScreen().rewarded);
  const int adFrames = static_cast<int>(kAdSeconds / kDt);  // the game's time stands still behind the ad
  frames(adFrames - 6, kDt);
  EXPECT_EQ(PlayerPrefManager::coins, 14300) << "nothing before the video's end";
  frames(12, kDt);
  EXPECT_EQ(PlayerPrefManager::coins, 14300 + 2 * 14300);
  ads.closeFullScreen();
  EXPECT_FALSE(doubleButton.getComponent<engine::Button>()->interactable) << "once per panel";
  click(doubleButton);
  frames(adFrames + 60, kDt);
  EXPECT_FALSE(ads.fullScreen().showing);
  EXPECT_EQ(PlayerPrefManager::coins, 42900);
  EXPECT_EQ(coinsOnDisk(), 42900);

  click(*panel.findChild("CloseButton"));
  EXPECT_FALSE(canvas.child(4)->activeSelf());
  EXPECT_TRUE(canvas.child(1)->activeSelf());

  // A restart: a new runtime from application start on the same data folder.
  engine::Runtime restarted;
  engine::statics::resetAll();
  ASSERT_TRUE(restarted.service<engine::SceneManager>().loadScene("MainMenuCurrent"));
  restarted.frame(kDt);
  restarted.frame(kDt);
  EXPECT_EQ(textOf(engine::findObject("Canvas")->child(1)->findChild("TotalCoin")), "Coins:42900");
}

}  // namespace
