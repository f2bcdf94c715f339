#pragma once
// Trigger volumes that spawn fresh copies of enemy templates, each after a random delay of 1 to 4 s, at
// spawn points and from templates taken in cyclic order. SpawnerTrigger fires once when the player walks
// in; EnemySpawnByEnemy reacts to a configurable tag and re-arms itself 5 s later.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class BoxCollider;
class Template;
class Transform;
}  // namespace engine

class SpawnerTrigger : public engine::Component {
 public:
  GW_REFLECT(SpawnerTrigger);

  std::vector<engine::Template*> enemyPrefab;
  std::vector<engine::Ref<engine::Transform>> spawnPoint;
  int numOfenemy = 4;
  engine::Ref<engine::BoxCollider> boxCollider;
  int lastNumberSpawn = 0;
  int lastNumberPrefab = 0;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;

 private:
  engine::Routine SpawnAfterDelay();
};

class EnemySpawnByEnemy : public engine::Component {
 public:
  GW_REFLECT(EnemySpawnByEnemy);

  std::vector<engine::Template*> enemyPrefab;
  std::vector<engine::Ref<engine::Transform>> spawnPoint;
  int numOfenemy = 4;
  std::string tagName;
  engine::Ref<engine::BoxCollider> boxCollider;
  int lastNumberSpawn = 0;
  int lastNumberPrefab = 0;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;

 private:
  engine::Routine SpawnAfterDelay();
  engine::Routine Rearm();
};
