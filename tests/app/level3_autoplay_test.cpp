// The real Level3, headless: the bot follows the level's walkthrough through its doors, key, blocks
// and generator to the exit, clears the last wave and wins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/run.h"

namespace {

namespace fs = std::filesystem;

TEST(Level3Autoplay, TheBotWalksThroughTheLevelAndWins) {
  const fs::path dir = fs::temp_directory_path() / ("gw_level3_autoplay_" + std::to_string(getpid()));
  fs::remove_all(dir);
  app::Options bot;
  bot.headless = true;
  bot.scene = "Level3";
  bot.autoplay = true;
  bot.fixedDt = 0.02f;
  bot.dataDir = dir.string();
  app::RunSummary won;
  std::string error;
  ASSERT_TRUE(app::runHeadless(bot, won, error)) << error;
  EXPECT_EQ(won.outcome, app::Outcome::Won) << app::summaryLine(won);
  EXPECT_EQ(won.scene, "MainMenuCurrent");
  EXPECT_EQ(won.levelReached, 4);
  EXPECT_GE(won.kills, 5) << "the last wave holds 5";
  fs::remove_all(dir);
}

}  // namespace
