#pragma once
// The pool of pre-made enemies shared by the wave spawner and the pooled trigger spawners. On its first
// frame it spawns ZombiesToSpawn copies of its templates and deactivates them; an enemy is free again
// whenever it is inactive in the hierarchy (a dead enemy deactivates itself).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class SceneObject;
class Template;
class Transform;
}  // namespace engine

class PoolManager : public engine::Component {
 public:
  GW_REFLECT(PoolManager);

  static inline engine::Static<engine::Ref<PoolManager>> _instance{nullptr};

  std::vector<engine::Template*> ZombiesPrefab;
  int lastNumberPrefab = 0;
  int ZombiesToSpawn = 11;
  std::vector<engine::Ref<engine::SceneObject>> zombieList;

  // The live pool; creates an object named "PoolManager" carrying one when the scene has none.
  static PoolManager& Instance();

  void created() override;
  void firstFrame() override;

  // The first pooled enemy that is not in play, or null when every one is.
  engine::SceneObject* freeEnemy() const;
  // Puts a free enemy into play at the spawn point's position, with no rotation.
  static void release(engine::SceneObject& enemy, const engine::Transform& spawnPoint);
};
