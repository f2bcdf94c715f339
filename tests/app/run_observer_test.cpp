/*
 * Checks what the observer works out about a level by looking at it between frames: kills, damage
 * taken, and how the level ended. Each test changes the scene by hand and then calls observe(),
 * which compares what it finds with what it saw before; a change that comes and goes between two
 * calls is not what these tests cover. The outcome follows the open panel or the end point's flag,
 * and leaving the scene while it is decided makes it final.
 */
#include "app/run_observer.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/core/score_manager.h"
#include "game/economy/reward_pannel.h"
#include "game/enemies/health/enemy_after_death.h"
#include "game/enemies/health/enemy_health.h"
#include "game/level/game_manager.h"
#include "game/player/player_health.h"
#include "support/engine_test.h"

namespace {

// A level as the observer sees it: the game manager with its two panels and the player's health.
class RunObserverTest : public gwtest::EngineTest {
 protected:
  // Both panels start closed and the player at full health, which the observer must read as a
  // running level.
  RunObserverTest() {
    // The flag is static and outlives a test, so a value left by another test would look like a
    // reached end point.
    RewardPannel::oneTimeUpdateBool = false;
    engine::SceneObject& master = engine::SceneObject::create("GameMaster");
    manager = &master.addComponent<GameManager>();
    complete = &engine::SceneObject::create("Complete");
    gameOver = &engine::SceneObject::create("GameOver");
    complete->setActive(false);
    gameOver->setActive(false);
    player = &engine::SceneObject::create("Player").addComponent<PlayerHealth>();
    player->currentHealth = 100;
    manager->completeLevelUI = complete;
    manager->gameOverUI = gameOver;
    manager->player = player;
  }

  ~RunObserverTest() override { RewardPannel::oneTimeUpdateBool = false; }

  // Replaces the whole scene. The fixture's pointers lead into the old one, and no test uses them
  // after this call.
  void leaveLevel() { rt.switchScene(std::make_unique<engine::Scene>("MainMenuCurrent")); }

  GameManager* manager;
  engine::SceneObject* complete;
  engine::SceneObject* gameOver;
  PlayerHealth* player;
  // Built before the constructor's body creates the level, and given no pointer to it: observe()
  // has to find the objects itself.
  app::RunObserver observer;
};

// A kill is a step from alive to dead between two observations. In the seventh row the zombie
// falls from 100 to -5 and the walker begins to dissolve, so one observation adds two kills, 1 + 2
// = 3; the repeated row adds none.
TEST_F(RunObserverTest, KillsAreHealthFallingToZeroOncePerLife) {
  EnemyHealth& zombie = engine::SceneObject::create("Zombie").addComponent<EnemyHealth>();
  EnemyAfterDeath& walker = engine::SceneObject::create("Walker").addComponent<EnemyAfterDeath>();
  const struct {
    float health;     // set before the observation
    bool dissolving;  // the AI enemy's body
    int kills;        // counted so far
  } steps[] = {
      {0, false, 0},    // not started yet: not alive, so not a kill
      {100, false, 0},  // alive
      {40, false, 0},   // hit
      {0, false, 1},    // killed by a hit to exactly 0
      {-20, false, 1},  // hits on the body count nothing
      {100, false, 1},  // back from the pool
      {-5, true, 3},    // killed again by overkill, and the AI enemy starts to dissolve
      {-5, true, 3},
  };
  for (const auto& s : steps) {
    zombie.SetHealth(s.health);
    walker.enemyDisappear = s.dissolving;
    observer.observe();
    EXPECT_EQ(observer.kills(), s.kills) << "health " << s.health;
  }
}

// Falls add up and rises are ignored: 10 + 30 + 15 + 95 = 150. The last fall, from 85 to -10,
// counts in full and is not cut off at zero.
TEST_F(RunObserverTest, DamageTakenIsEveryFallOfThePlayersHealth) {
  const struct {
    int health;  // set before the observation
    int damage;  // taken so far
  } steps[] = {{100, 0}, {90, 10}, {90, 10}, {60, 40}, {100, 40} /* a health pack */, {85, 55}, {-10, 150}};
  for (const auto& s : steps) {
    player->currentHealth = s.health;
    observer.observe();
    EXPECT_EQ(observer.damageTaken(), s.damage) << "health " << s.health;
  }
}

TEST_F(RunObserverTest, KillsAreThoseOfTheLastLevelPlayedLikeTheScore) {
  auto killOne = [&] {
    EnemyHealth& zombie = engine::SceneObject::create("Zombie").addComponent<EnemyHealth>();
    // The zombie must be observed alive first, since a health of 0 with no living observation
    // before it is not a kill.
    zombie.SetHealth(100);
    observer.observe();
    zombie.SetHealth(0);
    observer.observe();
  };
  engine::SceneObject::create("Score").addComponent<ScoreManager>();
  killOne();
  killOne();
  EXPECT_EQ(observer.kills(), 2);
  leaveLevel();
  observer.observe();
  EXPECT_EQ(observer.kills(), 2) << "the menu, which shows no score, keeps the last level's";
  rt.switchScene(std::make_unique<engine::Scene>("Level2"));
  // A new scene with a score is what starts the count again; the menu before it has none, so the
  // two kills stayed.
  engine::SceneObject::create("Score").addComponent<ScoreManager>();
  observer.observe();
  EXPECT_EQ(observer.kills(), 0);
  killOne();
  EXPECT_EQ(observer.kills(), 1);
}

// Lost is provisional while the panel is open: closing it returns the outcome to Running, and the
// later win replaces it.
TEST_F(RunObserverTest, TheOpenPanelDecidesAndLeavingTheLevelEndsIt) {
  observer.observe();
  EXPECT_EQ(observer.outcome(), app::Outcome::Running);

  player->currentHealth = 0;
  gameOver->setActive(true);
  observer.observe();
  EXPECT_EQ(observer.outcome(), app::Outcome::Lost) << "the game-over panel is open";
  EXPECT_FALSE(observer.levelLeft()) << "a second chance may still come";

  player->currentHealth = 100;  // revived
  gameOver->setActive(false);
  observer.observe();
  EXPECT_EQ(observer.outcome(), app::Outcome::Running);

  complete->setActive(true);
  observer.observe();
  EXPECT_EQ(observer.outcome(), app::Outcome::Won);
  leaveLevel();
  observer.observe();
  EXPECT_TRUE(observer.levelLeft());
  EXPECT_EQ(observer.outcome(), app::Outcome::Won);
}

// Here the scene goes away with the panel still open, which turns the loss into the final result.
// The quit that follows must not overwrite it.
TEST_F(RunObserverTest, LeavingWithTheGameOverPanelOpenIsALoss) {
  player->currentHealth = -3;
  gameOver->setActive(true);
  observer.observe();
  leaveLevel();
  observer.observe();
  EXPECT_TRUE(observer.levelLeft());
  EXPECT_EQ(observer.outcome(), app::Outcome::Lost);
  observer.quitRequested();
  EXPECT_EQ(observer.outcome(), app::Outcome::Lost) << "a decided level stays decided";
}

TEST_F(RunObserverTest, AnEndPointWinsWithoutAPanel) {
  observer.observe();
  // Set after the first observation and just before the scene changes, so the observer has to pick
  // the win up from the flag once the level is gone.
  RewardPannel::oneTimeUpdateBool = true;  // what an end point does before it loads the menu
  leaveLevel();
  observer.observe();
  EXPECT_TRUE(observer.levelLeft());
  EXPECT_EQ(observer.outcome(), app::Outcome::Won);
}

// The quit comes before the scene change, so the outcome is already Quit when the level
// disappears, and levelLeft stays false.
TEST_F(RunObserverTest, QuittingAnUndecidedLevelIsAQuit) {
  observer.observe();
  observer.quitRequested();
  EXPECT_EQ(observer.outcome(), app::Outcome::Quit);
  leaveLevel();
  observer.observe();
  EXPECT_FALSE(observer.levelLeft()) << "leaving an undecided level decides nothing";
}

}  // namespace
