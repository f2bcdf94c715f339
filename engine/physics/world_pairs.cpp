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

// Where a trigger pair's two shapes meet, in world space: the point, the normal from b towards a and
// how deep they overlap.
struct Meeting {
  btVector3 point;
  btVector3 normalOnB;
  btScalar depth;
};

// Whether a sphere and a box overlap, as Bullet's sphere-box test sees it: the sphere's centre within
// its radius and the box's margin of the box inside its margin. `out`, when given, learns where.
bool sphereMeetsBox(const btCollisionObjectWrapper* sphereWrap, const btCollisionObjectWrapper* boxWrap, Meeting* out) {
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
  if (d2 > SIMD_EPSILON && d2 > reach * reach) return false;
  if (!out) return true;
  out->point = boxPose(closest);
  out->normalOnB = boxPose.getBasis() * (d2 > SIMD_EPSILON ? (centre - closest).normalized() : btVector3(0, 1, 0));
  out->depth = reach;
  return true;
}

// Whether two boxes overlap: separated along none of their 15 axes (each box's faces, and the crosses
// of their edges). The meeting is on a's face axis or b's along which they overlap least.
bool boxMeetsBox(const btCollisionObjectWrapper* aWrap, const btCollisionObjectWrapper* bWrap, Meeting* out) {
  const btVector3 ea = static_cast<const btBoxShape*>(aWrap->getCollisionShape())->getHalfExtentsWithMargin();
  const btVector3 eb = static_cast<const btBoxShape*>(bWrap->getCollisionShape())->getHalfExtentsWithMargin();
  const btTransform& ta = aWrap->getWorldTransform();
  const btTransform& tb = bWrap->getWorldTransform();
  const btMatrix3x3 r = ta.getBasis().transposeTimes(tb.getBasis());  // b's axes in a's frame, by column
  btMatrix3x3 abs;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) abs[i][j] = std::abs(r[i][j]) + btScalar(1e-6);  // parallel edges
  const btVector3 between = tb.getOrigin() - ta.getOrigin();
  const btVector3 t = ta.getBasis().transpose() * between;  // in a's frame
  btScalar least = BT_LARGE_FLOAT;
  btVector3 axis(0, 1, 0);
  auto face = [&](btScalar gap, btScalar reach, const btVector3& worldAxis, btScalar side) {
    if (gap > reach) return false;
    if (reach - gap < least) {
      least = reach - gap;
      axis = worldAxis * side;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = eb[0] * abs[i][0] + eb[1] * abs[i][1] + eb[2] * abs[i][2];
    if (!face(std::abs(t[i]), ea[i] + rb, ta.getBasis().getColumn(i), t[i] > 0 ? -1 : 1)) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ea[0] * abs[0][j] + ea[1] * abs[1][j] + ea[2] * abs[2][j];
    const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (!face(std::abs(along), ra + eb[j], tb.getBasis().getColumn(j), along > 0 ? -1 : 1)) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ea[i1] * abs[i2][j] + ea[i2] * abs[i1][j];
      const btScalar rb = eb[j1] * abs[i][j2] + eb[j2] * abs[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  if (!out) return true;
  // The point of a nearest to b's centre.
  btVector3 inside = t;
  inside.setMax(-ea);
  inside.setMin(ea);
  out->point = ta(inside);
  out->normalOnB = axis;  // points from b towards a
  out->depth = least;
  return true;
}

// Whether a box or sphere and a box, or a box and a sphere, overlap.
bool shapesMeet(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, Meeting* out) {
  if (a->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) return sphereMeetsBox(a, b, out);
  if (b->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return boxMeetsBox(a, b, out);
  if (!sphereMeetsBox(b, a, out)) return false;
  if (out) out->normalOnB = -out->normalOnB;  // the test's normal points from the box (a) to the sphere (b)
  return true;
}

// Writes where a and b meet into the manifold as one contact point.
void addMeeting(btPersistentManifold& manifold, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                const Meeting& meet) {
  // Where the two meet, in each one's own frame (nothing reads them but a debugger).
  btManifoldPoint point(a->getWorldTransform().invXform(meet.point), b->getWorldTransform().invXform(meet.point),
                        meet.normalOnB, -meet.depth);
  point.m_positionWorldOnA = point.m_positionWorldOnB = meet.point;
  // Inside a compound, which child met.
  point.m_partId0 = a->m_partId;
  point.m_index0 = a->m_index;
  point.m_partId1 = b->m_partId;
  point.m_index1 = b->m_index;
  manifold.addManifoldPoint(point);
}

// An overlap test of our own with a manifold of its own for the pair's contact points; triggers need
// no time of impact.
class OwnManifoldTest : public btActivatingCollisionAlgorithm {
 public:
  OwnManifoldTest(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                  const btCollisionObjectWrapper* b)
      : btActivatingCollisionAlgorithm(ci, a, b),
        manifold_(m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject())) {}
  ~OwnManifoldTest() override { m_dispatcher->releaseManifold(manifold_); }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

 protected:
  btPersistentManifold* manifold_;
};

// A trigger pair's overlap, tested each step and kept as a single contact point of the pair's own
// manifold while it lasts.
class TriggerOverlap : public OwnManifoldTest {
 public:
  using OwnManifoldTest::OwnManifoldTest;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* out) override {
    out->setPersistentManifold(manifold_);
    if (!shapesMeet(a, b, nullptr)) {
      if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
      return;
    }
    // The point is kept while it says they overlap (a compound refreshing the manifold may move it).
    if (manifold_->getNumContacts() > 0 && manifold_->getContactPoint(0).getDistance() <= 0) return;
    manifold_->clearManifold();
    Meeting meet{};
    shapesMeet(a, b, &meet);
    addMeeting(*manifold_, a, b, meet);
  }
};

// A trigger box or sphere and a body's compound of boxes and spheres: each child the trigger's layer
// meets is tested on its own, and every child that overlaps is one contact point of the pair's
// manifold, which names the child.
class TriggerOnCompound : public OwnManifoldTest {
 public:
  TriggerOnCompound(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                    const btCollisionObjectWrapper* b, bool compoundFirst)
      : OwnManifoldTest(ci, a, b), compoundFirst_(compoundFirst) {}

  // Whether the pair suits it: no more children than a manifold holds points, each a box or a sphere,
  // and no two spheres.
  static bool suits(const btCollisionObjectWrapper* body, const btCollisionObjectWrapper* other) {
    const auto* compound = static_cast<const btCompoundShape*>(body->getCollisionShape());
    const bool sphere = other->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    if (compound->getNumChildShapes() > MANIFOLD_CACHE_SIZE) return false;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const int type = compound->getChildShape(i)->getShapeType();
      if (type != BOX_SHAPE_PROXYTYPE && (type != SPHERE_SHAPE_PROXYTYPE || sphere)) return false;
    }
    return true;
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* out) override {
    out->setPersistentManifold(manifold_);
    if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
    const btCollisionObjectWrapper* body = compoundFirst_ ? a : b;
    const btCollisionObjectWrapper* other = compoundFirst_ ? b : a;
    const auto* compound = static_cast<const btCompoundShape*>(body->getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btCollisionShape* child = compound->getChildShape(i);
      if (!childPairCollides(other->getCollisionShape(), child)) continue;
      const btTransform pose =
          body->getWorldTransform() * compound->getChildTransform(i);  // the wrapper keeps a reference
      const btCollisionObjectWrapper part(body, child, body->getCollisionObject(), pose, -1, i);
      const btCollisionObjectWrapper* first = compoundFirst_ ? &part : a;
      const btCollisionObjectWrapper* second = compoundFirst_ ? b : &part;
      Meeting meet{};
      if (shapesMeet(first, second, &meet)) addMeeting(*manifold_, first, second, meet);
    }
  }

 private:
  bool compoundFirst_;
};

}  // namespace

TriggerPairs::TriggerPairs(btCollisionAlgorithmCreateFunc* generalTest, Shapes s) : general(generalTest), shapes(s) {
  sphereBoxInCompound.m_swapped = s == Shapes::BoxSphere;
}

btCollisionAlgorithm* TriggerPairs::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                             const btCollisionObjectWrapper* a,
                                                             const btCollisionObjectWrapper* b) {
  const bool trigger = !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
  if (!trigger) return general->CreateCollisionAlgorithm(ci, a, b);
  // A manifold handed down is shared with the other children of a compound: Bullet's own tests keep to it.
  if (shapes == Shapes::BoxBox) {
    if (ci.m_manifold) return general->CreateCollisionAlgorithm(ci, a, b);
  } else if (ci.m_manifold || a->getCollisionShape() != a->getCollisionObject()->getCollisionShape() ||
             b->getCollisionShape() != b->getCollisionObject()->getCollisionShape()) {
    return sphereBoxInCompound.CreateCollisionAlgorithm(ci, a, b);
  }
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlap));
  return new (memory) TriggerOverlap(ci, a, b);
}

btCollisionAlgorithm* TriggerOnBody::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                              const btCollisionObjectWrapper* a,
                                                              const btCollisionObjectWrapper* b) {
  const btCollisionObjectWrapper* body = compoundFirst ? a : b;
  const btCollisionObjectWrapper* other = compoundFirst ? b : a;
  if (ci.m_manifold || other->getCollisionObject()->hasContactResponse() || !TriggerOnCompound::suits(body, other))
    return general->CreateCollisionAlgorithm(ci, a, b);
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOnCompound));
  return new (memory) TriggerOnCompound(ci, a, b, compoundFirst);
}

// Per-child layer filtering inside compounds (a body's child colliders may sit on other layers).
bool childPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
  const ColliderEntry* ea = entryOfShape(a);
  const ColliderEntry* eb = entryOfShape(b);
  if (!ea || !eb) return true;
  return physicsSettings().layersCollide(ea->layer, eb->layer);
}

PairFilter::Side PairFilter::sideOf(const ObjectTag& t) {
  if (t.collider) return {t.collider->owner, false};
  return {t.body, t.body->solids.empty()};
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  if (!mayPair(kindOf(*p0), kindOf(*p1))) return false;
  const ObjectTag* t0 = tagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const ObjectTag* t1 = tagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!t0 || !t1) return false;
  const Side a = sideOf(*t0), b = sideOf(*t1);
  if (a.empty || b.empty) return false;
  return !a.owner || a.owner != b.owner;  // parts of one body never pair
}

// Standalone colliders are static unless a body or a controller moves them; bodies are kinematic or
// dynamic. A kind changes only with the object's flags, which change only while it is out of the world.
int PairFilter::kindOf(const btBroadphaseProxy& proxy) const {
  const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
  const int trigger = o->hasContactResponse() ? 0 : kTrigger;
  if (o->isStaticObject()) return trigger;
  if (o->isKinematicObject()) return kMoving | trigger;
  return kDynamic | kMoving | trigger;
}

bool PairFilter::mayPair(int a, int b) const {
  const int both = a | b;
  return (both & kDynamic) || ((both & kTrigger) && (both & kMoving));
}

void PhysicsWorld::Impl::forgetPairs(const ColliderEntry& e) {
  auto involves = [&](const PairTouch& t) { return t.a == &e || t.b == &e; };
  if (std::erase_if(triggerPairs, involves) + std::erase_if(contactPairs, involves) > 0) pairsForgotten = true;
}

void PhysicsWorld::Impl::collectEvents() {
  std::vector<PairTouch>& triggers = triggersNow;
  std::vector<PairTouch>& contacts = contactsNow;
  triggers.clear();
  contacts.clear();
  std::swap(triggerIndex, triggersBefore);
  std::swap(contactIndex, contactsBefore);
  if (pairsForgotten) {
    triggersBefore.clear();
    contactsBefore.clear();
    for (const PairTouch& t : triggerPairs) triggersBefore.findOrAdd(t.a, t.b, 0);
    for (const PairTouch& t : contactPairs) contactsBefore.findOrAdd(t.a, t.b, 0);
    pairsForgotten = false;
  }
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
  // An event is only written down for a side whose objects have a component that hears it (a
  // zombie's trigger resting on the floor raises a stay on every step that nobody listens to).
  auto add = [&](PairEventKind k, const ColliderEntry* self, const ColliderEntry* other) -> PairEvent* {
    if (!hears(*self, k)) return nullptr;
    return &events.emplace_back(
        PairEvent{k, self->collider, other->collider, other->owner ? other->owner->body : nullptr});
  };
  for (const PairTouch& t : triggerPairs) {
    if (triggerIndex.contains(t.a, t.b)) continue;
    add(PairEventKind::Exit, t.a, t.b);
    add(PairEventKind::Exit, t.b, t.a);
  }
  for (const PairTouch& t : triggers) {
    const PairEventKind k = triggersBefore.contains(t.a, t.b) ? PairEventKind::Stay : PairEventKind::Enter;
    add(k, t.a, t.b);
    add(k, t.b, t.a);
  }
  for (const PairTouch& t : contacts) {
    if (contactsBefore.contains(t.a, t.b)) continue;
    if (PairEvent* ea = add(PairEventKind::Contact, t.a, t.b)) {
      ea->point = t.pointOnB;
      ea->normal = t.normalOnB;
      ea->impulse = t.normalOnB * t.impulse;
    }
    if (PairEvent* eb = add(PairEventKind::Contact, t.b, t.a)) {
      eb->point = t.pointOnA;
      eb->normal = -t.normalOnB;
      eb->impulse = -t.normalOnB * t.impulse;
    }
  }
  std::swap(triggerPairs, triggersNow);
  std::swap(contactPairs, contactsNow);
}

uint32_t PhysicsWorld::Impl::hookOf(PairEventKind kind) {
  static constexpr uint32_t kHooks[] = {kHookTriggerEntered, kHookTriggerStayed, kHookTriggerExited, kHookContactBegan};
  return kHooks[static_cast<int>(kind)];
}

bool PhysicsWorld::Impl::hears(const ColliderEntry& self, PairEventKind kind) {
  const uint32_t hook = hookOf(kind);
  if (self.collider->object().componentHooks() & hook) return true;
  return self.owner && (self.owner->body->object().componentHooks() & hook);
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
    // Only components whose type defines the event's hook hear it.
    const uint32_t hook = hookOf(ev.kind);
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
