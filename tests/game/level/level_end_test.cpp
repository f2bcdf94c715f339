// How a level ends: the game-over countdown, the win, the boss, the end point and slow motion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/core/score_manager.h"
#include "game/economy/bonus_coin_pannel_opener.h"
#include "game/economy/reward_pannel.h"
#include "game/economy/reward_pannel_testing.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/level/boss_killed.h"
#include "game/level/end_trigger.h"
#include "game/level/game_end_trigger.h"
#include "game/level/game_manager.h"
#include "game/level/time_manager.h"
#include "game/player/player_health.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

constexpr float kDt = 1.0f / 50.0f;

// A content folder holding only the main menu, so that returning to it can be seen.
fs::path menuOnlyContent() {
  // The folders are made first because an ofstream does not create missing ones. The streams are
  // unnamed temporaries, flushed and closed at the end of their statement, so the files are
  // complete before the library is built from the folder.
  const fs::path dir = gwtest::ownTempDir("level_end_content");
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({"scenes": ["MainMenuCurrent"]})";
  std::ofstream(dir / "scenes" / "MainMenuCurrent.json") << R"({"objects": []})";
  return dir;
}

// A level: the player, the two panels, the countdown text and "GameMaster" with its GameManager.
class LevelEndTest : public gwtest::EngineTest {
 protected:
  // No scene is loaded here, so inMenu() starts false and its turning true shows that the code
  // under test made the switch. maintimer has to be set before the first frame; a test that needs
  // another length overwrites it before calling frames().
  LevelEndTest() : library(menuOnlyContent()) {
    engine::setDataFolder(gwtest::ownTempDir("level_end_data"));
    rt.service<engine::SceneManager>().setLibrary(library);
    player = &SceneObject::create("Player");
    player->setTag("Player");
    health = &player->addComponent<PlayerHealth>();
    health->currentHealth = 100;
    gameOver = &SceneObject::create("GameOverPanel");
    gameOver->setActive(false);
    complete = &SceneObject::create("LevelCompletePanel");
    complete->setActive(false);
    // Kept across the switch to the menu, so that its last text can be read there.
    SceneObject& countdown = SceneObject::create("Countdown");
    countdown.keepAcrossScenes();
    countdownText = &countdown.addComponent<engine::Text>();
    master = &SceneObject::create("GameMaster");
    manager = &master->addComponent<GameManager>();
    manager->gameOverUI = gameOver;
    manager->completeLevelUI = complete;
    manager->uiText = countdownText;
    manager->maintimer = 5;
  }

  const std::string& sceneName() { return rt.service<engine::SceneManager>().activeSceneName(); }
  bool inMenu() { return sceneName() == "MainMenuCurrent"; }

  engine::ContentLibrary library;
  SceneObject* player = nullptr;
  PlayerHealth* health = nullptr;
  SceneObject* gameOver = nullptr;
  SceneObject* complete = nullptr;
  engine::Text* countdownText = nullptr;
  SceneObject* master = nullptr;
  GameManager* manager = nullptr;
};

// Frame 1 runs with a living player and the hit lands between frames. Frame 2 opens the panel and
// raises both reward flags but leaves the timer at 5 and the text empty. Frame 3 is the first to
// subtract: 5 - 0.02 = 4.98.
TEST_F(LevelEndTest, DeathOpensThePanelAtOnceAndCountsDownFromTheNextFrame) {
  frames(1, kDt);
  health->TakeDamage(100);
  frames(1, kDt);
  EXPECT_TRUE(gameOver->activeSelf());
  EXPECT_TRUE(RewardPannel::oneTimeUpdateBool);
  EXPECT_TRUE(RewardPannelTesting::a);
  EXPECT_EQ(countdownText->text, "");
  EXPECT_FLOAT_EQ(manager->timer, 5);
  frames(1, kDt);
  EXPECT_EQ(countdownText->text, "4.98");

  // Counts down with two decimals; the frame after it passes 0 shows "0" and returns to the menu.
  std::string last;
  // The text is saved before the frame runs, so at the end last holds the final countdown value
  // and countdownText what the closing frame wrote. The 10 s limit ends the loop if the menu does
  // not open.
  while (!inMenu() && rt.clock().time < 10) {
    last = countdownText->text;
    frames(1, kDt);
  }
  ASSERT_TRUE(inMenu());
  // Its last value may be slightly below zero.
  EXPECT_GE(std::stof(last), -kDt - 1e-3f) << last;
  // Subtracting 0.02 over and over may leave the timer a hair above zero after 250 frames; one
  // more frame then takes it to about -0.02 before the menu opens. Hence a range of -0.021 to
  // 0.001 for last, and a total time of either 5.06 s or 5.08 s.
  EXPECT_LE(std::stof(last), 1e-3f) << last;
  EXPECT_EQ(countdownText->text, "0");
  // Died before the second frame, 5 s of countdown, then one or two frames past 0.
  EXPECT_NEAR(rt.clock().time, 2 * kDt + 5.0 + 1.5 * kDt, 0.5 * kDt + 1e-4);
}

// Neither the revival nor the second death resets the timer: it stands at 2.5 while the player
// lives and goes on from there.
TEST_F(LevelEndTest, RevivedPlayerKilledAgainResumesTheCountdown) {
  frames(1, kDt);
  health->TakeDamage(100);
  // 126 frames: the first only opens the panel, the other 125 count, and 5 - 125 * 0.02 = 2.5.
  runFor(2.5f + kDt / 2, kDt);
  EXPECT_NEAR(manager->timer, 2.5f, 1e-3f);
  health->currentHealth += 100;  // a second chance
  // Longer than the 2.5 s left, so a countdown that kept running would have reached the menu.
  runFor(3, kDt);
  EXPECT_NEAR(manager->timer, 2.5f, 1e-3f);
  EXPECT_FALSE(inMenu());
  health->TakeDamage(100);
  // The second death counts in its very first frame, unlike the first one, which spent a frame on
  // opening the panel: 2.5 - 0.02 = 2.48.
  frames(1, kDt);
  EXPECT_NEAR(manager->timer, 2.5f - kDt, 1e-3f);
  runFor(2.6f, kDt);
  EXPECT_TRUE(inMenu());
}

// The player still has 100 health here, so the return depends on the timer alone: a length of 0
// counts as run out although nobody died.
TEST_F(LevelEndTest, NoCountdownLengthReturnsToTheMenuOnTheFirstFrame) {
  manager->maintimer = 0;
  frames(1, kDt);
  EXPECT_TRUE(inMenu());
}

struct StoredLevel {
  int before;  // -1: nothing stored yet
  int after;
};

class WinLevelTest : public LevelEndTest, public ::testing::WithParamInterface<StoredLevel> {};

TEST_P(WinLevelTest, WinUnlocksTheNextLevelKeepsAHigherOneAndReturnsAfterThreeSeconds) {
  engine::PreferenceStore& prefs = engine::preferences();
  prefs.deleteAll();
  if (GetParam().before >= 0) prefs.setInt("levelReached", GetParam().before);
  frames(1, kDt);
  manager->WinLevel();
  EXPECT_EQ(engine::log::count("Level Won"), 1);
  EXPECT_TRUE(complete->activeSelf());
  // The default of -1 matches no expected value, so a key that was not written fails the check.
  EXPECT_EQ(prefs.getInt("levelReached", -1), GetParam().after);
  EXPECT_TRUE(RewardPannel::oneTimeUpdateBool);
  EXPECT_TRUE(RewardPannelTesting::a);
  runFor(2.9f, kDt);
  EXPECT_FALSE(inMenu());
  runFor(0.2f, kDt);
  EXPECT_TRUE(inMenu());
}

// The win offers level 2: nothing stored or a stored 1 becomes 2, a 2 stays, and a 5 is not
// lowered, so replaying an early level takes no progress away.
INSTANTIATE_TEST_SUITE_P(Stored, WinLevelTest,
                         ::testing::Values(StoredLevel{-1, 2}, StoredLevel{1, 2}, StoredLevel{2, 2},
                                           StoredLevel{5, 5}));

TEST_F(LevelEndTest, ThePlayerReachingTheFinalDefenceStartsTheWavesAndTheAlarmOnce) {
  auto& spawner = master->addComponent<WaveSpawner>();
  spawner.setEnabled(false);
  SceneObject& alarm = SceneObject::create("GameEndTrigger");
  SceneObject* parts[3];
  for (int i = 0; i < 3; ++i) {
    parts[i] = &SceneObject::create("AlarmPart", &alarm);
    // The parts start as off, on, off, the opposite of how they end, so all three changes can be
    // seen: part 0 comes on at once, part 1 goes off, part 2 comes on.
    parts[i]->setActive(i == 1);
  }
  SceneObject& hud = SceneObject::create("Hud Canvas");
  for (int i = 0; i < 18; ++i) SceneObject::create("HudChild", &hud).setActive(false);
  SceneObject& volume = SceneObject::create("FinalDefence");
  auto& box = volume.addComponent<engine::BoxCollider>();
  box.isTrigger = true;
  auto& trigger = volume.addComponent<GameEndTrigger>();
  auto& playerBody = player->addComponent<engine::CapsuleCollider>();
  SceneObject& crate = SceneObject::create("Crate");
  crate.setTag("Untagged");
  frames(1, kDt);

  // The callback is called directly, without physics. The crate goes first because a successful
  // entry turns the box off and starts the waves, which would hide a wrong reaction to the crate.
  trigger.triggerEntered(crate.addComponent<engine::BoxCollider>());
  EXPECT_FALSE(spawner.enabled());
  EXPECT_FALSE(parts[0]->activeSelf());
  EXPECT_TRUE(box.enabled());

  trigger.triggerEntered(playerBody);
  EXPECT_TRUE(spawner.enabled());
  EXPECT_TRUE(parts[0]->activeSelf());
  EXPECT_TRUE(hud.child(17)->activeSelf());
  EXPECT_FALSE(box.enabled()) << "it fires once";
  // The alarm: part 1 goes after 0.5 s, part 2 comes 1 s later.
  runFor(0.45f, kDt);
  // The checks enclose both changes: 0.45 and 0.55 s around the first at 0.5 s, 1.45 and 1.55 s
  // around the second at 1.5 s.
  EXPECT_TRUE(parts[1]->activeSelf());
  runFor(0.1f, kDt);
  EXPECT_FALSE(parts[1]->activeSelf());
  EXPECT_FALSE(parts[2]->activeSelf());
  runFor(0.9f, kDt);
  EXPECT_FALSE(parts[2]->activeSelf());
  runFor(0.1f, kDt);
  EXPECT_TRUE(parts[2]->activeSelf());
}

TEST_F(LevelEndTest, BossDeathAddsItsScoreRaisesTheBonusAndWins) {
  SceneObject& scoreText = SceneObject::create("ScoreText");
  engine::Text& text = scoreText.addComponent<engine::Text>();
  scoreText.addComponent<ScoreManager>();
  BossKilled& boss = master->addComponent<BossKilled>();
  frames(1, kDt);
  ScoreManager::score += 10;  // two kills of score value 10
  ScoreManager::score += 10;
  boss.bossDead();
  // 10 + 10 from the kills and 100 for the boss.
  EXPECT_EQ(ScoreManager::score, 120);
  EXPECT_TRUE(BonusCoinPannelOpener::bossKilled);
  EXPECT_EQ(engine::log::count("Level Won"), 1);
  frames(1, kDt);
  EXPECT_EQ(text.text, "Score:aaa 120");
}

TEST_F(LevelEndTest, ScoreDisplayStartsTheScoreFromZero) {
  ScoreManager::score = 450;
  // object() leads from the new Text back to its object, so that both components share it. No
  // frame runs before the check: adding the ScoreManager is enough to reset the static score.
  SceneObject::create("ScoreText").addComponent<engine::Text>().object().addComponent<ScoreManager>();
  EXPECT_EQ(ScoreManager::score, 0);
}

TEST_F(LevelEndTest, EndPointReturnsToTheMenuAtOnceWithoutStoringTheLevel) {
  engine::preferences().deleteAll();
  EndTrigger& end = SceneObject::create("EndPoint").addComponent<EndTrigger>();
  SceneObject& crate = SceneObject::create("Crate");
  frames(1, kDt);
  end.triggerEntered(crate.addComponent<engine::BoxCollider>());
  EXPECT_FALSE(RewardPannel::oneTimeUpdateBool);
  EXPECT_FALSE(inMenu());
  // Outside a running frame the switch is immediate.
  end.triggerEntered(player->addComponent<engine::BoxCollider>());
  EXPECT_TRUE(inMenu());
  EXPECT_TRUE(RewardPannel::oneTimeUpdateBool);
  EXPECT_TRUE(RewardPannelTesting::a);
  EXPECT_FALSE(engine::preferences().hasKey("levelReached"));
}

// Slow motion: (operation, time scale after the next frame)
struct SlowCase {
  std::vector<std::string> calls;
  float scaleAfterCall;
  float scaleAfterFrame;
};

class TimeManagerTest : public gwtest::EngineTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(TimeManagerTest, OnlyDoSlowmotionLasts) {
  TimeManager& time = SceneObject::create("TimeManager").addComponent<TimeManager>();
  frames(1);
  for (const std::string& call : GetParam().calls) {
    if (call == "start") time.startSlowMotion();
    if (call == "do") time.DoSlowmotion();
    if (call == "end") time.endSlowMotion();
  }
  EXPECT_FLOAT_EQ(engine::timeScale(), GetParam().scaleAfterCall);
  frames(1);
  EXPECT_FLOAT_EQ(engine::timeScale(), GetParam().scaleAfterFrame);
}

// startSlowMotion() sets 0.3 at once, but the next frame puts 1 back; DoSlowmotion() changes
// nothing at once, and the frame brings 0.3. An end before that frame cancels it, and so does a
// start after a do: 0.3 at the call, then 1.
INSTANTIATE_TEST_SUITE_P(Calls, TimeManagerTest,
                         ::testing::Values(SlowCase{{"start"}, 0.3f, 1.0f}, SlowCase{{"do"}, 1.0f, 0.3f},
                                           SlowCase{{"do", "end"}, 1.0f, 1.0f}, SlowCase{{"do", "start"}, 0.3f, 1.0f}));

}  // namespace
