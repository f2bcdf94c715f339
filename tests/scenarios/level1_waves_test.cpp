// Level1 as shipped, played headless with scripted input: a player who aims at each zombie and fires
// clears the three waves and wins; a player who stands still is killed and the game-over countdown
// takes the game back to the main menu.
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
#include "engine/nav/nav_world.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "game/core/score_manager.h"
#include "game/economy/bonus_coin_pannel_opener.h"
#include "game/economy/reward_pannel.h"
#include "game/economy/reward_pannel_testing.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/waves/pool_manager.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/game_types.h"
#include "game/player/player_health.h"
#include "scenarios/level1_player.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;

// Googletest builds a new fixture for each test, so both runs begin from the same freshly loaded
// level and share no progress.
class Level1Scenario : public gwtest::EngineTest {
 protected:
  Level1Scenario() {
    registerAllTypes();
    // Static fields such as ScoreManager::score outlive a scene, so they are reset before loading;
    // otherwise one test's result would leak into the next one's exact checks.
    engine::statics::resetAll();
    // Set before the preferences are touched, so that the wipe below and the level's own saves
    // stay in this test's folder.
    engine::setDataFolder(gwtest::ownTempDir("level1_waves"));
    engine::preferences().deleteAll();
    engine::random::seed(1);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    // The result is kept for the tests to check, because a fatal ASSERT cannot be used in a
    // constructor.
    loaded = rt.service<engine::SceneManager>().loadScene("Level1");
    // Cleared after loading, so the counts in the tests cover only messages logged during play.
    engine::log::clearCaptured();
  }

  bool inLevel() { return rt.service<engine::SceneManager>().activeSceneName() == "Level1"; }
  bool inMenu() { return rt.service<engine::SceneManager>().activeSceneName() == "MainMenuCurrent"; }

  void aimAndFire() { gwtest::aimAndFire(*input); }

  engine::ScriptedInput* input = nullptr;
  bool loaded = false;
};

TEST_F(Level1Scenario, ShootingEveryZombieWinsAndReturnsToTheMenuThreeSecondsLater) {
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(rt.service<engine::NavWorld>().hasMesh());
  // Negative means not won yet; the assertion after the loop relies on it to tell a win from a
  // timeout.
  double wonAt = -1;
  while (inLevel() && rt.clock().time < 240) {
    // The input has to be set before the frame that reads it.
    aimAndFire();
    rt.frame(kDt);
    if (wonAt < 0 && engine::log::count("Level Won") > 0) wonAt = rt.clock().time;
  }
  ASSERT_GE(wonAt, 0) << "not won; enemies alive " << WaveSpawner::EnemiesAlive << ", score " << ScoreManager::score;
  EXPECT_TRUE(inMenu());
  // The tolerance is 1.5 frames, 0.025 s: the clock is read only at frame ends, so one frame of
  // overshoot passes and two (0.033 s) fail.
  EXPECT_NEAR(rt.clock().time - wonAt, 3.0, 1.5 * kDt);
  EXPECT_EQ(engine::log::count("Level Won"), 1);
  EXPECT_EQ(engine::log::count("player MARA GAYA"), 0);
  // Twenty zombies at 700 points each.
  EXPECT_EQ(ScoreManager::score, 20 * 700);
  // The -1 default makes a missing key fail as well as a wrong level.
  EXPECT_EQ(engine::preferences().getInt("levelReached", -1), 2);
  EXPECT_TRUE(RewardPannel::oneTimeUpdateBool);
  EXPECT_TRUE(RewardPannelTesting::a);
  EXPECT_FALSE(BonusCoinPannelOpener::bossKilled);
}

TEST_F(Level1Scenario, StandingStillTheZombiesKillThePlayerAndTheCountdownEndsTheLevel) {
  ASSERT_TRUE(loaded);
  SceneObject* gameOver = engine::findObject("Hud Canvas")->child(6);
  double diedAt = -1;
  while (inLevel() && rt.clock().time < 240) {
    rt.frame(kDt);
    if (diedAt < 0 && engine::log::count("player MARA GAYA") > 0) {
      diedAt = rt.clock().time;
      // Runs after diedAt is taken, so this extra frame counts towards the delay measured at the
      // end.
      frames(1, kDt);
      EXPECT_TRUE(gameOver->activeSelf()) << "the game-over panel opens on the first dead frame";
      EXPECT_GT(engine::log::count("health gai "), 0);
    }
  }
  ASSERT_GE(diedAt, 0) << "the player was not killed";
  EXPECT_TRUE(inMenu());
  // The panel's frame, 5 s of countdown, then one or two frames past 0.
  EXPECT_NEAR(rt.clock().time - diedAt, 5.0 + 2.5 * kDt, 1.5 * kDt);
  EXPECT_EQ(engine::log::count("player MARA GAYA"), 1);
  EXPECT_EQ(engine::log::count("Level Won"), 0);
  EXPECT_FALSE(engine::preferences().hasKey("levelReached"));
  // Both flags are expected after a loss as after a win, so they cannot tell the two endings
  // apart.
  EXPECT_TRUE(RewardPannel::oneTimeUpdateBool);
  EXPECT_TRUE(RewardPannelTesting::a);
}

}  // namespace
