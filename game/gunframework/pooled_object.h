#pragma once
// Pooled scene objects: tracers, physical bullets and impact effects are reused instead of being made
// per shot. An object is either in use (active, returning by itself after `autoPool` seconds) or in
// its pool (inactive, under the pool's holder object).
//
// A pool hands out the first free object in creation order and grows by one copy of its template when
// none is free, up to the template's `poolCap`; at the cap it takes back the object that has been in
// use longest and hands that out again. It never hands out an object that is still in use otherwise,
// and forgets objects that were destroyed (an impact stuck to a target that was removed).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class PooledObject : public engine::Component {
 public:
  GW_REFLECT(PooledObject);

  float autoPool = 100;
  bool inPool = false;
  float poolTime = 0;
  engine::Ref<engine::Transform> parent;
  // The most copies of this template a pool keeps.
  int poolCap = 64;

  // Takes the object into use: active, counting down from autoPool.
  virtual void Initialize();
  void frame() override;
  virtual void Unpool() { inPool = false; }
  // Returns the object to its pool: under the holder, inactive.
  virtual void Pool();
  bool isInPool() const { return inPool; }
  void SetParent(engine::Transform* p) { parent = p; }

  // When the object was last taken from its pool (a pool's count of hand-outs).
  uint64_t takenAt = 0;
};

class ObjectPool {
 public:
  // A pool of copies of `o`'s object (a template's or a hidden scene object's).
  explicit ObjectPool(PooledObject& o);

  PooledObject* get();
  PooledObject* getInPool();
  ObjectPool* getPool() { return this; }

  // The template's component, identifying the pool.
  const PooledObject* templateObject() const { return pooledObj.get(); }
  size_t size() const { return pool.size(); }
  const std::vector<engine::Ref<PooledObject>>& objects() const { return pool; }

 private:
  engine::Ref<PooledObject> pooledObj;
  std::vector<engine::Ref<PooledObject>> pool;
  engine::Ref<engine::SceneObject> PoolParent;
  std::string templateName;
  uint64_t handedOut_ = 0;
};
