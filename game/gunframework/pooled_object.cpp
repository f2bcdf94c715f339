/*
 * Recycles scene objects: ObjectPool chooses which copy to hand out, while PooledObject tracks its
 * own use and countdown. Whichever way get() finds an object, it passes through Initialize(),
 * which activates it and restarts its timer. The object comes back through Pool(), called by its
 * countdown, by a subclass or by get() itself.
 */
#include "game/gunframework/pooled_object.h"

#include <algorithm>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/template.h"

GW_DEFINE_TYPE(PooledObject) {
  t.field("autoPool", &PooledObject::autoPool);
  t.field("inPool", &PooledObject::inPool);
  t.field("poolTime", &PooledObject::poolTime);
  t.field("parent", &PooledObject::parent);
  t.field("poolCap", &PooledObject::poolCap, {1, 4096});
  t.method("Initialize", &PooledObject::Initialize);
  t.method("Pool", &PooledObject::Pool);
}

void PooledObject::Initialize() {
  object().setActive(true);
  poolTime = autoPool;
  Unpool();
}

void PooledObject::frame() {
  if (inPool) return;
  poolTime -= engine::deltaTime();
  if (poolTime <= 0) Pool();
}

void PooledObject::Pool() {
  inPool = true;
  poolTime = autoPool;
  // An object attached elsewhere while in use has to come back under the holder.
  if (engine::Transform* p = parent.get()) transform().setParent(p, false);
  object().setActive(false);
}

ObjectPool::ObjectPool(PooledObject& o) : pooledObj(o), templateName(o.object().name()) {}

PooledObject* ObjectPool::getInPool() {
  // Dropping destroyed entries first lets the code below dereference each entry unchecked, and
  // frees their places under the cap.
  std::erase_if(pool, [](const engine::Ref<PooledObject>& p) { return !p; });
  for (const auto& p : pool) {
    if (p->isInPool()) return p.get();
  }
  return nullptr;
}

PooledObject* ObjectPool::get() {
  if (!PoolParent) PoolParent = &engine::SceneObject::create(templateName + "-Pool");
  PooledObject* o = getInPool();
  const PooledObject* source = pooledObj.get();
  // The cap is at least 1. If the template is gone nothing new is copied, but existing copies
  // still circulate.
  const size_t cap = static_cast<size_t>(std::max(source ? source->poolCap : 1, 1));
  if (!o && (pool.size() < cap || pool.empty()) && source) {
    engine::SceneObject& copy = engine::instantiate(source->object(), PoolParent.get());
    copy.setName(templateName);
    o = copy.getComponent<PooledObject>();
    o->SetParent(&PoolParent->transform());
    pool.emplace_back(o);
  } else if (!o && !pool.empty()) {
    // Every copy is in use and the pool is full: the one taken longest ago comes back first.
    auto oldest = std::min_element(pool.begin(), pool.end(),
                                   [](const auto& a, const auto& b) { return a->takenAt < b->takenAt; });
    o = oldest->get();
    // Pool() is virtual, so a subclass clears its state before the object is reused.
    o->Pool();
  }
  if (!o) return nullptr;
  o->Initialize();
  // With a cap of 2 and copies stamped 1 and 2 both in use, the next call reuses the first and
  // stamps it 3.
  o->takenAt = ++handedOut_;
  return o;
}
