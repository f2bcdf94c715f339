// The end-of-level chain in the main menu: the reward panel's stars, bonus and two payments, closing
// it (with and without a boss), the boss bonus, the free-gun panel and the gold exchange.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "game/core/score_manager.h"
#include "game/economy/economy_test.h"
#include "game/economy/menu_rig.h"
#include "game/economy/player_pref_manager.h"
#include "game/level/level_end.h"

namespace {

// Plays the main menu frame by frame on a MenuRig and checks which panels open, how many coins are
// paid and what reaches the preference file. The components pass control along through static
// flags: the end of a level raises the reward flags, closing the reward panel may raise the boss
// bonus flag, and each panel follows on a later frame. Tests therefore set scores and flags first
// and then run frames. onDisk opens the store file separately, so a payment that was not saved
// fails too.
constexpr float kDt = 1.0f / 60.0f;

class RewardChainTest : public gwtest::EconomyTest {
 protected:
  // A level ends with `score` and the menu opens.
  void finishLevel(int score) {
    // No frame runs between these two statements, so the panel opens with this score already in
    // place.
    ScoreManager::score = score;
    raiseRewardFlags();
  }

  // Built after the base constructor has reset the statics, so its components do not meet flags
  // left by an earlier test.
  gwtest::MenuRig menu;
};

// ---- the reward panel ------------------------------------------------------------------------------

struct StarCase {
  int score;
  // 100 for each star, reached at 100, 200 and 300. Three stars are the most, so 14000 still gets
  // 300.
  int bonus;
  int stars;
  // For 251 the total is 451, its half is 225, and two payments make 450; the odd coin is not
  // paid.
  int paid;  // twice the integer half of score + bonus
  const char* logLine;
};

void PrintTo(const StarCase& c, std::ostream* os) { *os << "score " << c.score; }

class StarsTest : public RewardChainTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarsTest, TheScoreGivesStarsABonusAndTwoPaymentsOfHalfTheTotal) {
  const StarCase& c = GetParam();
  // A starting balance other than zero shows that the payments are added and do not replace it.
  PlayerPrefManager::coins = 50;
  finishLevel(c.score);
  // Long enough for the stars and decorations, which the rig starts hidden, to have appeared.
  runFor(2.5f, kDt);
  EXPECT_TRUE(menu.open(4));
  EXPECT_FALSE(menu.open(1));
  EXPECT_EQ(menu.starsShown(), c.stars);
  EXPECT_EQ(menu.reward->starBonus, c.bonus);
  EXPECT_EQ(menu.star->text, std::to_string(c.bonus));
  EXPECT_EQ(menu.score->text, "Score        " + std::to_string(c.score));
  EXPECT_EQ(menu.total->text, "Total Coin   " + std::to_string(c.score + c.bonus));
  // Keeps the full total: for a score of 199 it is 299, although only 298 coins are paid.
  EXPECT_EQ(RewardPannel::totalMoneyEarn, c.score + c.bonus);
  EXPECT_EQ(PlayerPrefManager::coins, 50 + c.paid);
  EXPECT_EQ(onDisk("Coins"), 50 + c.paid);
  EXPECT_FALSE(RewardPannel::oneTimeUpdateBool);
  EXPECT_GT(engine::log::count(c.logLine), 0);
  for (size_t decoration = 5; decoration <= 10; ++decoration) EXPECT_TRUE(menu.panel->child(decoration)->activeSelf());
}

// The scores lie on both sides of each threshold, and 250 beside 251 shows an even and an odd
// total with the same payment.
INSTANTIATE_TEST_SUITE_P(Thresholds, StarsTest,
                         ::testing::Values(StarCase{0, 0, 0, 0, "No star"}, StarCase{99, 0, 0, 98, "No star"},
                                           StarCase{100, 100, 1, 200, "eligible for one star"},
                                           StarCase{101, 100, 1, 200, "eligible for one star"},
                                           StarCase{199, 100, 1, 298, "eligible for one star"},
                                           StarCase{200, 200, 2, 400, "200 paar ho gaya to ab do star milne chyie"},
                                           StarCase{250, 200, 2, 450, "200 paar ho gaya to ab do star milne chyie"},
                                           StarCase{251, 200, 2, 450, "200 paar ho gaya to ab do star milne chyie"},
                                           StarCase{299, 200, 2, 498, "200 paar ho gaya to ab do star milne chyie"},
                                           StarCase{300, 300, 3, 600, "300 paar ho gaya to ab TIN star milne chyie"},
                                           StarCase{301, 300, 3, 600, "300 paar ho gaya to ab TIN star milne chyie"},
                                           StarCase{14000, 300, 3, 14300,
                                                    "300 paar ho gaya to ab TIN star milne chyie"}),
                         [](const auto& info) { return "Score" + std::to_string(info.param.score); });

TEST_F(RewardChainTest, ThePaymentsComeOnTheFramesAfterThePanelOpensAndOnlyOncePerLevel) {
  finishLevel(250);
  // Score 250 and bonus 200 make 450, so each payment is 225: one in frame 3, the other in frame
  // 4, and none after that.
  const int expected[] = {0, 0, 225, 450, 450, 450};  // the panel opens in frame 1 and pays from frame 3
  for (int paid : expected) {
    frames(1, kDt);
    EXPECT_EQ(PlayerPrefManager::coins, paid);
  }
  runFor(3, kDt);
  EXPECT_EQ(PlayerPrefManager::coins, 450) << "an open panel pays once";
  // The panel has to be closed before the next level's flags can open it and pay again.
  menu.opener->rewardPannelDeactive();
  finishLevel(300);  // the next level
  runFor(1, kDt);
  EXPECT_TRUE(menu.open(4));
  EXPECT_EQ(PlayerPrefManager::coins, 450 + 600);
}

TEST_F(RewardChainTest, WithoutALevelEndTheMenuShowsNoRewardAndPaysNothing) {
  // A score alone is not enough; without the raised flags the panel stays shut.
  ScoreManager::score = 500;
  runFor(1, kDt);
  EXPECT_FALSE(menu.open(4));
  EXPECT_TRUE(menu.open(1));
  EXPECT_EQ(PlayerPrefManager::coins, 0);
}

TEST_F(RewardChainTest, ClosingTheRewardPanelOpensTheBossBonusOnlyAfterABossLevel) {
  for (const bool boss : {false, true}) {
    SCOPED_TRACE(boss ? "boss level" : "wave level");
    BonusCoinPannelOpener::bossKilled = boss;
    finishLevel(100);
    runFor(0.5f, kDt);
    menu.opener->rewardPannelDeactive();
    EXPECT_FALSE(RewardPannelTesting::a);
    EXPECT_FALSE(menu.open(4));
    EXPECT_TRUE(menu.open(1));
    // Closing the panel raises the flag at once, but the bonus panel itself opens only in the
    // frame run below.
    EXPECT_EQ(BonusCoinPannelOpener::BonusCoinPannel, boss);
    frames(1, kDt);
    EXPECT_EQ(menu.open(13), boss);
    EXPECT_EQ(menu.open(1), !boss);
    if (boss) {
      menu.bonus->bonusPannelDeactive();
      // Lets the bonus panel finish closing, which takes less than these two seconds.
      runFor(2, kDt);
    }
  }
}

TEST_F(RewardChainTest, TheBossBonusPaysOnceAndClosesAfterItsCoinSounds) {
  BonusCoinPannelOpener::bossKilled = true;
  // Set by hand to reach the bonus without going through the reward panel.
  BonusCoinPannelOpener::BonusCoinPannel = true;
  frames(2, kDt);
  ASSERT_TRUE(menu.open(13));
  PlayerPrefManager::coins = 40;
  menu.bonus->bonusPannelDeactive();
  frames(1, kDt);
  // The panel is still open at this point, so a second press gets through; the balance must stay
  // at 40 + 1000.
  menu.bonus->bonusPannelDeactive();  // pressed again while the panel plays its sounds
  EXPECT_EQ(PlayerPrefManager::coins, 1040);
  EXPECT_EQ(onDisk("Coins"), 1040);
  EXPECT_FALSE(BonusCoinPannelOpener::BonusCoinPannel);
  EXPECT_FALSE(BonusCoinPannelOpener::bossKilled);
  // With the frame above, about 1.72 s have passed since the first press and the panel is still
  // open. The next 0.15 s bring it to about 1.87 s, so the closing falls between the two.
  runFor(1.7f, kDt);
  EXPECT_TRUE(menu.open(13));
  EXPECT_FALSE(menu.open(1));
  runFor(0.15f, kDt);
  EXPECT_FALSE(menu.open(13));
  EXPECT_TRUE(menu.open(1));
  EXPECT_EQ(PlayerPrefManager::coins, 1040);
}

TEST_F(RewardChainTest, TheFreeGunPanelOpensWhileItsFlagIsUpAndClosesOnItsButton) {
  frames(1, kDt);
  EXPECT_FALSE(menu.open(14));
  GunRewardPannel::freeGunPannel = true;
  frames(1, kDt);
  EXPECT_TRUE(menu.open(14));
  menu.gunPanel->GunRewardPannelDeactivate();
  EXPECT_FALSE(GunRewardPannel::freeGunPannel);
  // Several frames, to show that the panel does not open again once its flag is down.
  frames(3, kDt);
  EXPECT_FALSE(menu.open(14));
}

// ---- gold exchange -----------------------------------------------------------------------------------

struct ExchangeCase {
  int gold;
  int goldAfter;
  int coinsAfter;  // from 500
  bool toldToEarnMore;
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.gold << " gold"; }

class ExchangeTest : public RewardChainTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(ExchangeTest, TenGoldBecomeAThousandCoinsAndBothAreSaved) {
  const ExchangeCase& c = GetParam();
  PlayerPrefManager::gold = c.gold;
  PlayerPrefManager::coins = 500;
  menu.exchange->RedemeGold();
  EXPECT_EQ(PlayerPrefManager::gold, c.goldAfter);
  EXPECT_EQ(PlayerPrefManager::coins, c.coinsAfter);
  // onDisk gives no value for an absent key, so a refused exchange must save both balances as
  // well.
  EXPECT_EQ(onDisk("Gold"), c.goldAfter);
  EXPECT_EQ(onDisk("Coins"), c.coinsAfter);
  EXPECT_EQ(engine::log::count("play game to earn more coin or watch video to earn gold "), c.toldToEarnMore ? 1 : 0);
}

// 9 and 10 are the two sides of the price. 25 leaves 15, so one press exchanges ten gold and not
// all that is there. A negative balance gets neither coins nor the message.
INSTANTIATE_TEST_SUITE_P(Balances, ExchangeTest,
                         ::testing::Values(ExchangeCase{-5, -5, 500, false}, ExchangeCase{0, 0, 500, true},
                                           ExchangeCase{9, 9, 500, true}, ExchangeCase{10, 0, 1500, false},
                                           ExchangeCase{25, 15, 1500, false}),
                         [](const auto& info) {
                           // Test names may not contain a minus sign, so -5 becomes Minus5Gold.
                           const int g = info.param.gold;
                           return (g < 0 ? "Minus" + std::to_string(-g) : std::to_string(g)) + "Gold";
                         });

}  // namespace
