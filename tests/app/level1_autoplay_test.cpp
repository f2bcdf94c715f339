// The real Level1, headless: the bot wins, the recording of its run replays to the same summary line,
// and a player who does nothing loses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run.h"
#include "game/economy/reward_pannel_testing.h"

namespace {

namespace fs = std::filesystem;

TEST(Level1Autoplay, TheBotWinsAndItsRecordingReplaysToTheSameSummary) {
  const fs::path dir = fs::temp_directory_path() / ("gw_level1_autoplay_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  app::Options bot;
  bot.headless = true;
  bot.scene = "Level1";
  bot.autoplay = true;
  bot.dataDir = (dir / "bot").string();
  bot.record = (dir / "level1.jsonl").string();
  app::RunSummary won;
  std::string error;
  ASSERT_TRUE(app::runHeadless(bot, won, error)) << error;
  EXPECT_EQ(won.outcome, app::Outcome::Won) << app::summaryLine(won);
  EXPECT_EQ(won.scene, "MainMenuCurrent") << "the level went back to the menu";
  EXPECT_EQ(won.levelReached, 2);
  EXPECT_GE(won.kills, 20) << "three waves of 4, 6 and 10";
  EXPECT_GT(won.score, 0);

  app::Options replay;
  replay.headless = true;
  replay.input = bot.record;
  replay.dataDir = (dir / "replay").string();
  app::RunSummary again;
  ASSERT_TRUE(app::runHeadless(replay, again, error)) << error;
  EXPECT_EQ(app::summaryLine(again), app::summaryLine(won));
  fs::remove_all(dir);
}

TEST(Level1Autoplay, APlayerWhoDoesNothingLoses) {
  const fs::path dir = fs::temp_directory_path() / ("gw_level1_idle_" + std::to_string(getpid()));
  fs::remove_all(dir);
  app::Options idle;
  idle.headless = true;
  idle.scene = "Level1";
  idle.dataDir = dir.string();
  app::RunSummary lost;
  std::string error;
  ASSERT_TRUE(app::runHeadless(idle, lost, error)) << error;
  EXPECT_EQ(lost.outcome, app::Outcome::Lost) << app::summaryLine(lost);
  EXPECT_EQ(lost.scene, "MainMenuCurrent") << "the countdown went back to the menu";
  EXPECT_EQ(lost.kills, 0);
  EXPECT_EQ(lost.levelReached, 1);
  fs::remove_all(dir);
}

// The bot's Show: from the start-up scene it wins Level1, collects the reward and buys the first gun
// it can afford; the next run starts with the coins and the gun, and buys the next one.
TEST(Level1Autoplay, FromTheStartUpSceneTheBotCollectsTheRewardAndTheNextRunStartsWithIt) {
  const fs::path dir = fs::temp_directory_path() / ("gw_level1_reward_" + std::to_string(getpid()));
  fs::remove_all(dir);
  app::Options bot;
  bot.headless = true;
  bot.autoplay = true;
  bot.until = "Level1";
  bot.fixedDt = 0.02f;
  bot.dataDir = dir.string();
  std::string error;
  const struct {
    int coins;
    std::vector<std::string> guns;
  } runs[] = {
      {14300 - 13000, {"Assault Rifle", "Pistol"}},                    // the rifle, 13000
      {1300 + 14300 - 15000, {"Assault Rifle", "Pistol", "Shotgun"}},  // then the shotgun, 15000
  };
  for (const auto& run : runs) {
    SCOPED_TRACE("run with " + std::to_string(run.coins) + " coins at the end");
    app::RunSummary s;
    ASSERT_TRUE(app::runHeadless(bot, s, error)) << error;
    EXPECT_EQ(s.outcome, app::Outcome::Won) << app::summaryLine(s);
    EXPECT_EQ(s.scene, "MainMenuCurrent");
    EXPECT_EQ(s.score, 14000);
    EXPECT_EQ(s.coinsPaid, 14300) << "three stars: 14000 and the star bonus of 300";
    EXPECT_EQ(s.coins, run.coins) << "each run starts with the coins the last one left";
    EXPECT_EQ(s.guns, run.guns);
    EXPECT_FALSE(RewardPannelTesting::a) << "the bot closed the reward panel";
  }
  fs::remove_all(dir);
}

}  // namespace
