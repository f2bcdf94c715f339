// The real Level2, headless: the bot follows the level's walkthrough and wins, unlocking level 3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/run.h"

namespace {

namespace fs = std::filesystem;

// Plays one bot run at a fixed step of 0.02 s and checks the summary that the run fills in.
TEST(Level2Autoplay, TheBotFollowsTheWalkthroughToTheExtractionPointAndWins) {
  const fs::path dir = fs::temp_directory_path() / ("gw_level2_autoplay_" + std::to_string(getpid()));
  // A folder left by an earlier process with the same id could bring its stored progress into this
  // run and change levelReached, so it is removed first.
  fs::remove_all(dir);
  app::Options bot;
  bot.headless = true;
  bot.scene = "Level2";
  bot.autoplay = true;
  bot.fixedDt = 0.02f;
  bot.dataDir = dir.string();
  app::RunSummary won;
  std::string error;
  ASSERT_TRUE(app::runHeadless(bot, won, error)) << error;
  EXPECT_EQ(won.outcome, app::Outcome::Won) << app::summaryLine(won);
  EXPECT_EQ(won.scene, "MainMenuCurrent");
  EXPECT_EQ(won.levelReached, 3);
  EXPECT_GE(won.kills, 14) << "at least the two final waves of 6 and 8";
  fs::remove_all(dir);
}

}  // namespace
