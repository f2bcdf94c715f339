// The real levels with a walkthrough, headless: the bot follows the level's route and wins, unlocking
// the next level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/run.h"

namespace {

namespace fs = std::filesystem;

struct Level {
  const char* scene;
  int unlocks;
  int minKills;
  const char* why;
};
std::ostream& operator<<(std::ostream& o, const Level& l) { return o << l.scene; }

class WalkthroughAutoplay : public ::testing::TestWithParam<Level> {};

TEST_P(WalkthroughAutoplay, TheBotFollowsTheWalkthroughAndWins) {
  const Level& level = GetParam();
  const fs::path dir =
      fs::temp_directory_path() / ("gw_" + std::string(level.scene) + "_autoplay_" + std::to_string(getpid()));
  fs::remove_all(dir);
  app::Options bot;
  bot.headless = true;
  bot.scene = level.scene;
  bot.autoplay = true;
  bot.fixedDt = 0.02f;
  bot.dataDir = dir.string();
  app::RunSummary won;
  std::string error;
  ASSERT_TRUE(app::runHeadless(bot, won, error)) << error;
  EXPECT_EQ(won.outcome, app::Outcome::Won) << app::summaryLine(won);
  EXPECT_EQ(won.scene, "MainMenuCurrent");
  EXPECT_EQ(won.levelReached, level.unlocks);
  EXPECT_GE(won.kills, level.minKills) << level.why;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, WalkthroughAutoplay,
                         ::testing::Values(Level{"Level2", 3, 14,
                                                 "at least the two final waves of 6 and 8 at the extraction point"},
                                           Level{"Level3", 4, 5, "at least the last wave of 5 behind the exit"}),
                         [](const ::testing::TestParamInfo<Level>& info) { return std::string(info.param.scene); });

}  // namespace
