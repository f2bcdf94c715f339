#pragma once
// Wave levels: after a countdown shown on the HUD, releases a wave of pooled enemies one by one, waits
// until every enemy of the wave is dead, counts down again, and tells the game manager when the last
// wave is cleared.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/statics.h"

namespace engine {
class Template;
class Text;
class Transform;
}  // namespace engine

class LevelOutcome;
class PoolManager;

// One wave as the scene data describes it.
class Wave {
 public:
  GW_REFLECT(Wave);

  // Handed to the spawn step, which releases pooled enemies instead.
  engine::Template* enemy = nullptr;
  int count = 0;
  // Enemies released per second.
  float rate = 0;
};

class WaveSpawner : public engine::Component {
 public:
  GW_REFLECT(WaveSpawner);

  // Enemies of the current wave not yet killed. Every kill lowers it; at 0 or below the wave is cleared.
  static inline engine::Static<int> EnemiesAlive{0};

  std::vector<Wave> waves;
  float timeBetweenWaves = 5;
  float countdown = 2;
  engine::Ref<engine::Text> waveCountdownText;
  // The level's game manager, told when the last wave is cleared.
  engine::Ref<LevelOutcome> gameManager;
  int waveIndex = 0;
  engine::Ref<PoolManager> _pool;
  std::vector<engine::Ref<engine::Transform>> spawnPoint;

  void created() override;
  void activated() override;
  void frame() override;

 private:
  engine::Routine SpawnWave();
  void SpawnEnemy(engine::Template* enemy);
};
