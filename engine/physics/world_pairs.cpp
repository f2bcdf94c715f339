#include <algorithm>
#include <cmath>
#include <cstdint>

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

}  // namespace

void PairIndex::clear() {
  if (used_ == 0) return;
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
}

size_t PairIndex::home(const ColliderEntry* a, const ColliderEntry* b) const {
  const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  const uint64_t h =
      (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full);
  return static_cast<size_t>(h ^ (h >> 29)) & (slots_.size() - 1);
}

void PairIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
  used_ = 0;
  for (const Slot& s : old)
    if (s.a) findOrAdd(s.a, s.b, s.value);
}

size_t PairIndex::findOrAdd(const ColliderEntry* a, const ColliderEntry* b, size_t value) {
  if (a > b) std::swap(a, b);
  if ((used_ + 1) * 2 > slots_.size()) grow();
  for (size_t i = home(a, b);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& s = slots_[i];
    if (s.a == a && s.b == b) return s.value;
    if (!s.a) {
      s = Slot{a, b, value};
      ++used_;
      return value;
    }
  }
}

bool PairIndex::contains(const ColliderEntry* a, const ColliderEntry* b) const {
  if (slots_.empty()) return false;
  if (a > b) std::swap(a, b);
  for (size_t i = home(a, b);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& s = slots_[i];
    if (s.a == a && s.b == b) return true;
    if (!s.a) return false;
  }
}

namespace {

// Whether a sphere and a box overlap, tested each step as Bullet's sphere-box test does (the sphere's
// centre within its radius and the box's margin of the box inside its margin), and kept as a single
// contact point of the pair's own manifold while they do.
class SphereBoxOverlap : public btActivatingCollisionAlgorithm {
 public:
  SphereBoxOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                   const btCollisionObjectWrapper* b, bool boxFirst)
      : btActivatingCollisionAlgorithm(ci, a, b), boxFirst_(boxFirst) {
    manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
  }
  ~SphereBoxOverlap() override { m_dispatcher->releaseManifold(manifold_); }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* out) override {
    const btCollisionObjectWrapper* sphereWrap = boxFirst_ ? b : a;
    const btCollisionObjectWrapper* boxWrap = boxFirst_ ? a : b;
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btVector3 centre = boxPose.invXform(sphereWrap->getWorldTransform().getOrigin());
    const btVector3& half = box->getHalfExtentsWithoutMargin();
    btVector3 closest = centre;
    closest.setMax(-half);
    closest.setMin(half);
    const btScalar reach = sphere->getRadius() + box->getMargin();
    const btScalar d2 = (centre - closest).length2();
    const bool overlapping = d2 <= SIMD_EPSILON || std::sqrt(d2) - reach <= 0;
    out->setPersistentManifold(manifold_);
    if (!overlapping) {
      manifold_->clearManifold();
      return;
    }
    if (manifold_->getNumContacts() > 0) return;
    // Where on each the two meet, in each one's own frame (nothing reads them but a debugger).
    const btVector3 onBox = boxPose(closest);
    const btVector3 onBoxLocal = closest;
    const btVector3 onSphereLocal = sphereWrap->getWorldTransform().invXform(onBox);
    const btVector3 normal =
        boxPose.getBasis() * (d2 > SIMD_EPSILON ? (centre - closest).normalized() : btVector3(0, 1, 0));
    btManifoldPoint point(boxFirst_ ? onBoxLocal : onSphereLocal, boxFirst_ ? onSphereLocal : onBoxLocal,
                          boxFirst_ ? -normal : normal, -reach);
    point.m_positionWorldOnA = point.m_positionWorldOnB = onBox;
    manifold_->addManifoldPoint(point);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

 private:
  btPersistentManifold* manifold_;
  bool boxFirst_;
};

}  // namespace

SphereBoxPairs::SphereBoxPairs(btCollisionAlgorithmCreateFunc* generalTest, bool first)
    : general(generalTest), boxFirst(first) {
  overlap.m_swapped = first;
}

btCollisionAlgorithm* SphereBoxPairs::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                               const btCollisionObjectWrapper* a,
                                                               const btCollisionObjectWrapper* b) {
  const bool trigger = !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
  if (!trigger) return general->CreateCollisionAlgorithm(ci, a, b);
  // Inside a compound the pair shares the compound's manifold: Bullet's own test keeps to it.
  const bool own = !ci.m_manifold && a->getCollisionShape() == a->getCollisionObject()->getCollisionShape() &&
                   b->getCollisionShape() == b->getCollisionObject()->getCollisionShape();
  if (!own) return overlap.CreateCollisionAlgorithm(ci, a, b);
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxOverlap));
  return new (memory) SphereBoxOverlap(ci, a, b, boxFirst);
}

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

void PhysicsWorld::Impl::collectEvents() {
  std::vector<PairTouch>& triggers = triggersNow;
  std::vector<PairTouch>& contacts = contactsNow;
  triggers.clear();
  contacts.clear();
  triggerIndex.clear();
  contactIndex.clear();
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
        if (triggerIndex.findOrAdd(a, b, triggers.size()) == triggers.size()) triggers.push_back({a, b});
        continue;
      }
      if (!dynamic || p.getDistance() > kTouching) continue;
      const size_t at = contactIndex.findOrAdd(a, b, contacts.size());
      if (at == contacts.size()) {
        contacts.push_back({a, b, gv(p.getPositionWorldOnA()), gv(p.getPositionWorldOnB()), gv(p.m_normalWorldOnB), 0});
      }
      contacts[at].impulse += p.getAppliedImpulse();  // always pushes the two apart, whichever way the manifold runs
    }
  }

  events.clear();
  auto side = [](PairEventKind k, const ColliderEntry* self, const ColliderEntry* other) {
    PairEvent e{k, self->collider, other->collider, other->owner ? other->owner->body : nullptr};
    return e;
  };
  before.clear();
  for (const PairTouch& t : triggerPairs) before.findOrAdd(t.a, t.b, 0);
  for (const PairTouch& t : triggerPairs) {
    if (triggerIndex.contains(t.a, t.b)) continue;
    events.push_back(side(PairEventKind::Exit, t.a, t.b));
    events.push_back(side(PairEventKind::Exit, t.b, t.a));
  }
  for (const PairTouch& t : triggers) {
    const PairEventKind k = before.contains(t.a, t.b) ? PairEventKind::Stay : PairEventKind::Enter;
    events.push_back(side(k, t.a, t.b));
    events.push_back(side(k, t.b, t.a));
  }
  before.clear();
  for (const PairTouch& t : contactPairs) before.findOrAdd(t.a, t.b, 0);
  for (const PairTouch& t : contacts) {
    if (before.contains(t.a, t.b)) continue;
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
  std::swap(triggerPairs, triggersNow);
  std::swap(contactPairs, contactsNow);
}

// Hooks go to the enabled components of the collider's object and of its body's object.
void PhysicsWorld::Impl::deliver(const std::vector<PairEvent>& events) {
  static constexpr uint32_t kHooks[] = {kHookTriggerEntered, kHookTriggerStayed, kHookTriggerExited, kHookContactBegan};
  std::vector<Ref<Component>> targets;
  for (const PairEvent& ev : events) {
    Collider* self = ev.self.get();
    if (!self || !self->entry_) continue;
    targets.clear();
    SceneObject* owners[2] = {&self->object(), nullptr};
    if (BodyEntry* b = self->entry_->owner; b && &b->body->object() != owners[0]) owners[1] = &b->body->object();
    // Only components whose type defines the event's hook hear it.
    const uint32_t hook = kHooks[static_cast<int>(ev.kind)];
    for (SceneObject* o : owners)
      if (o && (o->componentHooks() & hook))
        for (const auto& c : o->components())
          if (c->definesHook(hook)) targets.emplace_back(c.get());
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
