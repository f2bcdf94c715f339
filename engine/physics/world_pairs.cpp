#include <unordered_map>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/settings.h"

// Pair filtering and events: which pairs of collision objects Bullet considers at all, and the
// trigger enter/stay/exit and contact events the touching pairs of a step raise.

namespace engine {

namespace {

// Contacts closer than this count as touching for contact events.
constexpr float kTouching = 0.005f;

struct PairKey {
  const ColliderEntry* a;
  const ColliderEntry* b;
  friend bool operator==(const PairKey&, const PairKey&) = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
  }
};
PairKey keyOf(const ColliderEntry* x, const ColliderEntry* y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

}  // namespace

// Per-child layer filtering inside compounds (a body's child colliders may sit on other layers).
bool childPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
  const ColliderEntry* ea = entryOfShape(a);
  const ColliderEntry* eb = entryOfShape(b);
  if (!ea || !eb) return true;
  return physicsSettings().layersCollide(ea->layer, eb->layer);
}

PairFilter::Side PairFilter::sideOf(const ObjectTag& t) {
  Side s;
  if (t.collider) {
    s.collider = t.collider;
    s.owner = t.collider->owner;
    s.trigger = t.collider->trigger;
    s.moving = s.owner || t.collider->controller;
  } else {
    s.owner = t.body;
    s.dynamic = !t.body->kinematic;
    s.moving = true;
    s.empty = t.body->solids.empty();
  }
  return s;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const ObjectTag* t0 = tagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const ObjectTag* t1 = tagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!t0 || !t1) return false;
  const Side a = sideOf(*t0), b = sideOf(*t1);
  if (a.empty || b.empty) return false;
  if (a.owner && a.owner == b.owner) return false;  // parts of one body
  if (a.dynamic || b.dynamic) return true;
  return (a.trigger || b.trigger) && (a.moving || b.moving);
}

void PhysicsWorld::Impl::forgetPairs(const ColliderEntry& e) {
  auto involves = [&](const PairTouch& t) { return t.a == &e || t.b == &e; };
  std::erase_if(triggerPairs, involves);
  std::erase_if(contactPairs, involves);
}

std::vector<PairEvent> PhysicsWorld::Impl::collectEvents() {
  std::vector<PairTouch> triggers, contacts;
  std::unordered_map<PairKey, size_t, PairKeyHash> triggerIndex, contactIndex;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const ObjectTag* t0 = tagOf(m->getBody0());
    const ObjectTag* t1 = tagOf(m->getBody1());
    if (!t0 || !t1) continue;
    const bool dynamic = (!t0->collider && !t0->body->kinematic) || (!t1->collider && !t1->body->kinematic);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderEntry* a = resolve(t0, p.m_index0);
      ColliderEntry* b = resolve(t1, p.m_index1);
      if (!a || !b || a == b || !a->placed || !b->placed) continue;
      if (a->trigger || b->trigger) {
        if (p.getDistance() > 0) continue;
        if (triggerIndex.emplace(keyOf(a, b), triggers.size()).second) triggers.push_back({a, b});
        continue;
      }
      if (!dynamic || p.getDistance() > kTouching) continue;
      auto [it, fresh] = contactIndex.emplace(keyOf(a, b), contacts.size());
      if (fresh) {
        contacts.push_back({a, b, gv(p.getPositionWorldOnA()), gv(p.getPositionWorldOnB()), gv(p.m_normalWorldOnB), 0});
      }
      PairTouch& t = contacts[it->second];
      t.impulse += p.getAppliedImpulse();  // always pushes the two apart, whichever way the manifold runs
    }
  }

  std::vector<PairEvent> events;
  auto side = [](PairEventKind k, const ColliderEntry* self, const ColliderEntry* other) {
    PairEvent e{k, self->collider, other->collider, other->owner ? other->owner->body : nullptr};
    return e;
  };
  std::unordered_map<PairKey, size_t, PairKeyHash> before;
  for (size_t i = 0; i < triggerPairs.size(); ++i) before.emplace(keyOf(triggerPairs[i].a, triggerPairs[i].b), i);
  for (const PairTouch& t : triggerPairs) {
    if (triggerIndex.count(keyOf(t.a, t.b))) continue;
    events.push_back(side(PairEventKind::Exit, t.a, t.b));
    events.push_back(side(PairEventKind::Exit, t.b, t.a));
  }
  for (const PairTouch& t : triggers) {
    const PairEventKind k = before.count(keyOf(t.a, t.b)) ? PairEventKind::Stay : PairEventKind::Enter;
    events.push_back(side(k, t.a, t.b));
    events.push_back(side(k, t.b, t.a));
  }
  before.clear();
  for (const PairTouch& t : contactPairs) before.emplace(keyOf(t.a, t.b), 0);
  for (const PairTouch& t : contacts) {
    if (before.count(keyOf(t.a, t.b))) continue;
    PairEvent ea = side(PairEventKind::Contact, t.a, t.b);
    ea.point = t.pointOnB;
    ea.normal = t.normalOnB;
    ea.impulse = t.normalOnB * t.impulse;
    PairEvent eb = side(PairEventKind::Contact, t.b, t.a);
    eb.point = t.pointOnA;
    eb.normal = -t.normalOnB;
    eb.impulse = -t.normalOnB * t.impulse;
    events.push_back(std::move(ea));
    events.push_back(std::move(eb));
  }
  triggerPairs = std::move(triggers);
  contactPairs = std::move(contacts);
  return events;
}

// Hooks go to the enabled components of the collider's object and of its body's object.
void PhysicsWorld::Impl::deliver(const std::vector<PairEvent>& events) {
  std::vector<Ref<Component>> targets;
  for (const PairEvent& ev : events) {
    Collider* self = ev.self.get();
    if (!self || !self->entry_) continue;
    targets.clear();
    SceneObject* owners[2] = {&self->object(), nullptr};
    if (BodyEntry* b = self->entry_->owner; b && &b->body->object() != owners[0]) owners[1] = &b->body->object();
    for (SceneObject* o : owners)
      if (o)
        for (const auto& c : o->components()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
      // An earlier hook may have disabled or destroyed either collider: the event is then void.
      Collider* other = ev.other.get();
      if (!other || !other->entry_ || !ev.self.get() || !ev.self->entry_) break;
      Component* c = ref.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      switch (ev.kind) {
        case PairEventKind::Enter:
          c->triggerEntered(*other);
          break;
        case PairEventKind::Stay:
          c->triggerStayed(*other);
          break;
        case PairEventKind::Exit:
          c->triggerExited(*other);
          break;
        case PairEventKind::Contact: {
          const Contact contact{other, ev.self.get(), ev.otherBody.get(), ev.point, ev.normal, ev.impulse};
          c->contactBegan(contact);
          break;
        }
      }
    }
  }
}

}  // namespace engine
