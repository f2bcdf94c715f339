#pragma once
// A trigger volume that releases one pooled enemy when a collider with the given tag enters it and
// another when it leaves, then deactivates itself a few seconds after the exit.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class Transform;
}

class PoolManager;

class EnemySpawner : public engine::Component {
 public:
  GW_REFLECT(EnemySpawner);

  engine::Ref<PoolManager> _pool;
  std::vector<engine::Ref<engine::Transform>> spawnPoint;
  std::string Tag = "Player";
  float timeToDisable = 3;
  int lastNumberSpawn = 0;

  void created() override;
  void triggerEntered(engine::Collider& other) override;
  void triggerExited(engine::Collider& other) override;

 private:
  void SpawnEnemy();
  engine::Routine DisableAfterExit();
};
