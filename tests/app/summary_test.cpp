/*
 * Pins the exact text of the summary line, so a renamed, moved or reformatted member fails here.
 */
#include <gtest/gtest.h>

#include "app/run_observer.h"

namespace {

TEST(RunSummary, IsOneJsonLineInAFixedOrder) {
  app::RunSummary s;
  s.scene = "MainMenuCurrent";
  s.frames = 9001;
  // Printed with three decimals, rounded: 150.01666666 becomes 150.017.
  s.seconds = 150.01666666;
  s.kills = 20;
  s.score = 14000;
  s.coins = 3;
  s.coinsPaid = 2;
  s.gold = 4;
  s.levelReached = 2;
  s.outcome = app::Outcome::Won;
  // Level2 was played twice, so its outcomes are joined in playing order under one key,
  // "lost,won".
  s.levels = {{"Level1", app::Outcome::Won}, {"Level2", app::Outcome::Lost}, {"Level2", app::Outcome::Won}};
  s.guns = {"Assault Rifle", "Pistol"};
  EXPECT_EQ(app::summaryLine(s),
            R"({"scene":"MainMenuCurrent","frames":9001,"seconds":150.017,"kills":20,"score":14000,)"
            R"("coins":3,"coinsPaid":2,"gold":4,"levelReached":2,"outcome":"won",)"
            R"("levels":{"Level1":"won","Level2":"lost,won"},"guns":["Assault Rifle","Pistol"]})");
}

}  // namespace
