/*
 * Runs the wave cycle from frame(), with the static EnemiesAlive as the gate: while it is above 0
 * nothing else happens. Once it drops, the countdown runs, then SpawnWave() raises the gate to the
 * wave's full count and releases enemies from the shared pool at random spawn points.
 */
#include "game/enemies/waves/wave_spawner.h"

#include <algorithm>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/text.h"
#include "engine/ui/text.h"
#include "game/core/level_outcome.h"
#include "game/enemies/waves/pool_manager.h"
#include "game/player/player_stats.h"

GW_DEFINE_TYPE(Wave) {
  t.field("enemy", &Wave::enemy);
  t.field("count", &Wave::count);
  t.field("rate", &Wave::rate);
}

GW_DEFINE_TYPE(WaveSpawner) {
  t.field("waves", &WaveSpawner::waves);
  t.field("timeBetweenWaves", &WaveSpawner::timeBetweenWaves);
  t.field("countdown", &WaveSpawner::countdown);
  t.field("waveCountdownText", &WaveSpawner::waveCountdownText);
  t.field("gameManager", &WaveSpawner::gameManager);
  t.field("waveIndex", &WaveSpawner::waveIndex);
  t.field("_pool", &WaveSpawner::_pool);
  t.field("spawnPoint", &WaveSpawner::spawnPoint);
}

void WaveSpawner::created() { _pool = &PoolManager::Instance(); }

// The count is static and shared by all spawners, so a leftover value would hold back the first
// wave.
void WaveSpawner::activated() { EnemiesAlive = 0; }

void WaveSpawner::frame() {
  if (EnemiesAlive > 0) return;
  // Tested before the countdown, so the win comes without another wait and SpawnWave() is not
  // started with an index past the end.
  if (waveIndex == static_cast<int>(waves.size())) {
    if (gameManager) gameManager->WinLevel();
    setEnabled(false);
    return;
  }
  if (countdown <= 0) {
    startRoutine(SpawnWave());
    countdown = timeBetweenWaves;
    return;
  }
  // Stops at exactly 0, which keeps negative times off the display and meets the start test on the
  // next frame.
  countdown = std::max(0.0f, countdown - engine::deltaTime());
  if (waveCountdownText) waveCountdownText->text = engine::text::twoDigitsTwoDecimals(countdown);
}

engine::Routine WaveSpawner::SpawnWave() {
  PlayerStats::Rounds += 1;
  // A copy, so the routine holds no reference into the vector while it is suspended.
  const Wave wave = waves[static_cast<size_t>(waveIndex)];
  EnemiesAlive = wave.count;
  for (int i = 0; i < wave.count; ++i) {
    SpawnEnemy(wave.enemy);
    // A rate of 2 waits 0.5 s. The wait also follows the last enemy, so waveIndex moves on only
    // after it.
    co_await engine::seconds(1.0f / wave.rate);
  }
  ++waveIndex;
}

void WaveSpawner::SpawnEnemy(engine::Template*) {
  if (!_pool || spawnPoint.empty()) return;
  engine::SceneObject* enemy = _pool->freeEnemy();
  if (!enemy) return;
  const auto& point = spawnPoint[static_cast<size_t>(engine::random::range(0, static_cast<int>(spawnPoint.size())))];
  if (point) PoolManager::release(*enemy, *point);
}
