// Waves of pooled enemies: the countdown, the release timing, clearing, pool exhaustion and the win.
#include "game/enemies/waves/wave_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/math/random.h"
#include "engine/persist/files.h"
#include "engine/ui/text.h"
#include "game/enemies/health/behaviour.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/waves/pool_manager.h"
#include "game/level/game_manager.h"
#include "game/player/player_stats.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Plays waves against a real pool at 60 frames a second and checks timing, counts and the win.
// start() only builds the pool, the spawner and the game manager; play() steps the frames in which
// they work and notes when each pooled enemy becomes active. Tests then end a wave either through
// the enemies' health or by imitating the result of a death directly. What ties the parts together
// is the static WaveSpawner::EnemiesAlive: it is set to the wave's size, not to the number
// released, and must fall to 0 before the next countdown or the win.
constexpr float kDt = 1.0f / 60.0f;

// An enemy with its health (30 at start) and the reset that refills it when the pool releases it.
std::unique_ptr<SceneObject> pooledEnemy() {
  auto enemy = SceneObject::createDetached("Zombie");
  enemy->addComponent<EnemyHealth>().health = 30;
  enemy->addComponent<Behaviour>();
  return enemy;
}

// A pool of such enemies, four spawn points and a "GameMaster" whose spawner is enabled by start().
class WaveTest : public gwtest::EngineTest {
 protected:
  WaveTest() : zombie(pooledEnemy()) {
    engine::setDataFolder(gwtest::ownTempDir("wave_test"));
    engine::random::seed(7);
    for (int i = 0; i < 4; ++i) {
      SceneObject& point = SceneObject::create("SpawnPoint");
      // The points lie at x = 0, 10, 20 and 30, so a test can recognise a release position by x
      // being a multiple of 10.
      point.transform().setPosition({i * 10.0f, 0, 0});
      points.push_back(&point);
    }
    text = &SceneObject::create("WaveCountdown").addComponent<engine::Text>();
    text->text = "02.00";
  }

  // Builds the pool and the spawner with `waves` of (count, rate).
  void start(int poolSize, const std::vector<std::pair<int, float>>& waves) {
    // Nothing is pooled yet when start() returns, because the components begin their work in the
    // first frame. A test can therefore still change the pool or the spawner before its first
    // play().
    SceneObject& poolObject = SceneObject::create("PoolManager");
    pool = &poolObject.addComponent<PoolManager>();
    pool->ZombiesPrefab = {&zombie};
    pool->ZombiesToSpawn = poolSize;
    SceneObject& master = SceneObject::create("GameMaster");
    manager = &master.addComponent<GameManager>();
    manager->maintimer = 5;
    spawner = &master.addComponent<WaveSpawner>();
    for (const auto& [count, rate] : waves) spawner->waves.push_back(Wave{&zombie, count, rate});
    spawner->waveCountdownText = text;
    spawner->gameManager = manager;
    for (SceneObject* p : points) spawner->spawnPoint.push_back(&p->transform());
  }

  // Runs frames for `seconds`, noting when each pooled enemy comes into play.
  void play(float seconds) {
    // The small margin absorbs rounding in the summed clock, so that play(kDt) runs one frame and
    // not two.
    const double end = rt.clock().time + seconds - 1e-9;
    while (rt.clock().time < end) {
      rt.frame(kDt);
      // The list is filled during the first frame, so it is measured after the frame. New entries
      // get -1, which stands for "not in play".
      releases.resize(pool->zombieList.size(), -1);
      for (size_t i = 0; i < releases.size(); ++i) {
        const bool active = pool->zombieList[i]->activeSelf();
        if (active && releases[i] < 0) releases[i] = rt.clock().time;
        // Clearing the time when an enemy is put away lets a reused enemy record its new release
        // instead of keeping the old one.
        if (!active) releases[i] = -1;
      }
    }
  }

  std::vector<double> releaseTimes() const {
    std::vector<double> out;
    for (double t : releases)
      if (t >= 0) out.push_back(t);
    // The list is in pool order, which need not be the order of release, so the times are sorted
    // before gaps are taken.
    std::sort(out.begin(), out.end());
    return out;
  }

  // Deals every enemy in play more damage than it has: each dies through its health.
  void shootAll() {
    for (auto& z : pool->zombieList) {
      // The damage of 1000 far exceeds the health of 30. The count drops at once, but the enemy
      // stays active for about 2 s, so active() does not fall straight away.
      if (z->activeSelf()) z->getComponent<EnemyHealth>()->TakeDamage(1000);
    }
  }

  // What a death does to the count and the pool, at once (the enemy's own death hides it 2 s later).
  void killAll() {
    for (auto& z : pool->zombieList) {
      if (z->activeSelf()) {
        z->setActive(false);
        --WaveSpawner::EnemiesAlive;
      }
    }
  }

  int active() const {
    int n = 0;
    for (const auto& z : pool->zombieList) n += z->activeSelf() ? 1 : 0;
    return n;
  }

  engine::Template zombie;
  std::vector<SceneObject*> points;
  engine::Text* text = nullptr;
  PoolManager* pool = nullptr;
  GameManager* manager = nullptr;
  WaveSpawner* spawner = nullptr;
  std::vector<double> releases;
};

TEST_F(WaveTest, PoolMakesItsEnemiesOnceAndKeepsThemInactive) {
  start(11, {{1, 1}});
  play(kDt);
  ASSERT_EQ(pool->zombieList.size(), 11u);
  EXPECT_EQ(pool->lastNumberPrefab, 11);
  EXPECT_EQ(active(), 0);
  EXPECT_EQ(&PoolManager::Instance(), pool);
}

TEST_F(WaveTest, PoolWithoutTemplatesStaysEmptyAndItsWaveIsNeverCleared) {
  start(11, {{2, 10}});
  // This works only because no frame has run since start(): the pool finds no template when it
  // comes to fill itself.
  pool->ZombiesPrefab.clear();
  play(3);
  EXPECT_TRUE(pool->zombieList.empty());
  EXPECT_EQ(engine::log::count("objectActive"), 0);
  // The count comes from the wave's size of 2 although nothing was released, and with no enemy to
  // kill it cannot reach 0.
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 2);
}

TEST_F(WaveTest, FirstWaveStartsAfterTwoSecondsOfCountdown) {
  start(11, {{3, 0.5f}});
  std::vector<std::string> shown;
  play(kDt);
  // The limit of 3 s ends the loop if no enemy ever appears, and the checks below then fail
  // instead of the test hanging.
  while (active() == 0 && rt.clock().time < 3) {
    if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
    play(kDt);
  }
  EXPECT_NEAR(rt.clock().time, 2.0, 2.5 * kDt);
  // The first frame already counts down: 2 - 1/60 = 1.983, shown as "01.98".
  EXPECT_EQ(shown.front(), "01.98");
  EXPECT_EQ(shown.back(), "00.00");
  // All three are counted from the start of the wave, though at a rate of 0.5 a second just one is
  // out so far.
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 3);
}

TEST_F(WaveTest, WaveReleasesOneEnemyPerIntervalAndAdvancesAfterTheLastWait) {
  start(11, {{3, 0.5f}, {1, 1}});
  double advanced = -1;
  while (rt.clock().time < 9) {
    play(kDt);
    if (advanced < 0 && spawner->waveIndex == 1) advanced = rt.clock().time;
  }
  const std::vector<double> times = releaseTimes();
  ASSERT_EQ(times.size(), 3u);
  // A rate of 0.5 a second means 2 s between enemies. The last entry is the wait after the third
  // enemy: only then, 6 s after the first release, does waveIndex move on.
  const double offsets[] = {0, 2, 4, 6};
  for (size_t i = 1; i < 3; ++i) EXPECT_NEAR(times[i] - times[0], offsets[i], 1.5 * kDt) << "enemy " << i;
  EXPECT_NEAR(advanced - times[0], offsets[3], 1.5 * kDt);
  // Each one at a spawn point, unrotated.
  for (const auto& z : pool->zombieList) {
    if (!z->activeSelf()) continue;
    const engine::Vec3 at = z->transform().position();
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(static_cast<int>(at.x) % 10, 0);
    EXPECT_EQ(z->transform().rotation(), engine::Quat(1, 0, 0, 0));
  }
  EXPECT_EQ(engine::log::count("objectActive"), 3);
}

TEST_F(WaveTest, ClearingAWaveRestartsTheCountdownFromJustUnderFive) {
  start(11, {{2, 10}, {1, 1}});
  play(2.5f);
  ASSERT_EQ(WaveSpawner::EnemiesAlive, 2);
  EXPECT_EQ(text->text, "00.00");
  killAll();
  play(kDt);
  // The frame that finds the count at 0 also takes its own time off the new countdown: 5 - 1/60 =
  // 4.983.
  EXPECT_EQ(text->text, "04.98");
  // With the frame above, this makes about 4.92 s since the kills, still short of 5 s; the next
  // 0.2 s pass it.
  play(4.9f);
  EXPECT_EQ(active(), 0);
  play(0.2f);
  EXPECT_EQ(active(), 1);
}

TEST_F(WaveTest, WaveLargerThanThePoolCannotBeCleared) {
  start(11, {{12, 60}});
  play(3);
  EXPECT_EQ(active(), 11);
  EXPECT_EQ(engine::log::count("objectActive"), 11);
  killAll();
  play(6);
  // Twelve were counted and eleven released, so killing all of them leaves 12 - 11 = 1, which
  // blocks both the countdown and the win even though waveIndex has already moved on.
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 1);
  EXPECT_EQ(spawner->waveIndex, 1);
  EXPECT_EQ(engine::log::count("Level Won"), 0);
  EXPECT_EQ(text->text, "00.00");
}

TEST_F(WaveTest, EnemiesKilledThroughTheirHealthAreFreedAndServeTheNextWave) {
  start(3, {{3, 30}, {3, 30}});
  play(2.5f);
  ASSERT_EQ(active(), 3);
  EXPECT_EQ(PlayerStats::Rounds, 1);
  shootAll();
  // The kills count at once, while the bodies remain in play until their own delay of about 2 s
  // has passed, as the next two lines show.
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 0);
  play(2.1f);
  EXPECT_EQ(active(), 0);
  // The next wave, 5 s after the kills, takes the same three enemies, refilled by their reset.
  play(3);
  // The waits add up to 5.1 s: the wave starts at about 5 s and, at 30 a second, its three
  // releases take under 0.07 s more.
  EXPECT_EQ(active(), 3);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 3);
  EXPECT_EQ(PlayerStats::Rounds, 2);
  play(0.6f);
  shootAll();
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 0);
  play(kDt);
  EXPECT_EQ(engine::log::count("Level Won"), 1);
}

TEST_F(WaveTest, ClearingTheLastWaveWinsExactlyOnce) {
  start(11, {{1, 1}});
  play(2.5f);
  killAll();
  // The kill at 2.5 s falls within the wait of 1 s after the only release at about 2 s. This
  // second runs past the end of that wait, so the win can follow.
  play(1);
  EXPECT_EQ(engine::log::count("Level Won"), 1);
  EXPECT_FALSE(spawner->enabled());
  // The spawner has switched itself off, so further frames with the count at 0 do not win again.
  play(1);
  EXPECT_EQ(engine::log::count("Level Won"), 1);
}

TEST_F(WaveTest, EnablingTheSpawnerResetsTheCount) {
  start(11, {{1, 1}});
  spawner->setEnabled(false);
  WaveSpawner::EnemiesAlive = -3;
  spawner->setEnabled(true);
  // No frame is stepped before this check: the reset happens inside setEnabled(true) itself.
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 0);
}

}  // namespace
