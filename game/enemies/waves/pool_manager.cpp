#include "game/enemies/waves/pool_manager.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

GW_DEFINE_TYPE(PoolManager) {
  t.field("ZombiesPrefab", &PoolManager::ZombiesPrefab);
  t.field("lastNumberPrefab", &PoolManager::lastNumberPrefab);
  // Each is a whole enemy made on the first frame: a pool larger than any level needs is refused.
  t.field("ZombiesToSpawn", &PoolManager::ZombiesToSpawn, {0, 1000});
  t.field("zombieList", &PoolManager::zombieList);
}

PoolManager& PoolManager::Instance() {
  // A pool whose creation hook has not run yet (it comes later in the scene) is still the scene's pool.
  if (!_instance) _instance = engine::findObjectOfType<PoolManager>();
  if (!_instance) _instance = &engine::SceneObject::create("PoolManager").addComponent<PoolManager>();
  return *_instance;
}

void PoolManager::created() { _instance = this; }

void PoolManager::firstFrame() {
  // A pool without templates stays empty rather than indexing an empty list.
  if (ZombiesPrefab.empty()) return;
  for (int i = 0; i < ZombiesToSpawn; ++i) {
    const size_t index = static_cast<size_t>(lastNumberPrefab) % ZombiesPrefab.size();
    ++lastNumberPrefab;
    engine::Template* prefab = ZombiesPrefab[index];
    if (!prefab) continue;
    engine::SceneObject& zombie = engine::instantiate(*prefab);
    zombieList.push_back(&zombie);
    zombie.setActive(false);
  }
}

engine::SceneObject* PoolManager::freeEnemy() const {
  for (const auto& zombie : zombieList) {
    if (zombie && !zombie->activeInHierarchy()) return zombie.get();
  }
  return nullptr;
}

void PoolManager::release(engine::SceneObject& enemy, const engine::Transform& spawnPoint) {
  enemy.setActive(true);
  enemy.transform().setPosition(spawnPoint.position());
  enemy.transform().setRotation(engine::Quat(1, 0, 0, 0));
  engine::log::debug("objectActive");
}
