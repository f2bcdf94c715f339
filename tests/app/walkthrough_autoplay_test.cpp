// The real levels, headless: from a data folder that has the level unlocked, the bot plays it (following
// the level's walkthrough where it has one) and wins, unlocking the next level; and from the start-up
// scene it plays the levels in order, one after the other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/run.h"
#include "engine/persist/preference_store.h"

namespace {

namespace fs = std::filesystem;

struct Level {
  const char* scene;
  int reached;  // the highest level the data folder has reached before the run
  int unlocks;  // and after it
  int minKills;
  const char* why;
};
std::ostream& operator<<(std::ostream& o, const Level& l) { return o << l.scene; }

fs::path dataFolder(const std::string& name, int reached) {
  const fs::path dir = fs::temp_directory_path() / ("gw_" + name + "_autoplay_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  engine::PreferenceStore store(dir / "preferences.sqlite3");
  store.setInt("levelReached", reached);
  EXPECT_TRUE(store.save());
  return dir;
}

app::Options botIn(const fs::path& dir) {
  app::Options bot;
  bot.headless = true;
  bot.autoplay = true;
  bot.fixedDt = 0.02f;
  bot.dataDir = dir.string();
  return bot;
}

class WalkthroughAutoplay : public ::testing::TestWithParam<Level> {};

TEST_P(WalkthroughAutoplay, TheBotFollowsTheWalkthroughAndWins) {
  const Level& level = GetParam();
  const fs::path dir = dataFolder(level.scene, level.reached);
  app::Options bot = botIn(dir);
  bot.scene = level.scene;
  app::RunSummary won;
  std::string error;
  ASSERT_TRUE(app::runHeadless(bot, won, error)) << error;
  EXPECT_EQ(won.outcome, app::Outcome::Won) << app::summaryLine(won);
  EXPECT_EQ(won.scene, "MainMenuCurrent");
  EXPECT_EQ(won.levelReached, level.unlocks);
  EXPECT_GE(won.kills, level.minKills) << level.why;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WalkthroughAutoplay,
    ::testing::Values(Level{"Level2", 2, 3, 14, "at least the two final waves of 6 and 8 at the extraction point"},
                      Level{"Level3", 3, 4, 5, "at least the last wave of 5 behind the exit"},
                      Level{"Level4", 4, 5, 0, "the road enemies the car runs over are not all on the way"},
                      Level{"Level5", 5, 6, 1, "the boss"},
                      Level{"Level6", 6, 6, 0, "a course without enemies, whose end point stores no level"}),
    [](const ::testing::TestParamInfo<Level>& info) { return std::string(info.param.scene); });

TEST(CampaignAutoplay, FromTheStartUpSceneTheBotPlaysTheLevelsInOrder) {
  const fs::path dir = dataFolder("campaign", 1);
  app::Options bot = botIn(dir);
  bot.until = "Level2";
  app::RunSummary s;
  std::string error;
  ASSERT_TRUE(app::runHeadless(bot, s, error)) << error;
  ASSERT_EQ(s.levels.size(), 2u) << app::summaryLine(s);
  EXPECT_EQ(s.levels[0].scene, "Level1");
  EXPECT_EQ(s.levels[0].outcome, app::Outcome::Won);
  EXPECT_EQ(s.levels[1].scene, "Level2");
  EXPECT_EQ(s.levels[1].outcome, app::Outcome::Won);
  EXPECT_EQ(s.levelReached, 3);
  EXPECT_EQ(s.scene, "MainMenuCurrent");
  fs::remove_all(dir);
}

}  // namespace
