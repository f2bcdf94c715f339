#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/scene_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/settings.h"

namespace engine {

// ---- records of the world ----------------------------------------------------------------------

// The user pointer of every collision object the world owns: a standalone collider (static, trigger,
// controller) or the compound of a rigid body.
struct ObjectTag {
  ColliderEntry* collider = nullptr;
  BodyEntry* body = nullptr;  // the compound's body, or the owner of a standalone trigger
};

struct ColliderEntry {
  Collider* collider = nullptr;
  size_t index = 0;  // in Impl::colliders
  BodyEntry* owner = nullptr;
  bool ownerKnown = false;
  bool placed = false;
  bool queued = false;  // in Impl::dirty
  bool controller = false;
  bool trigger = false;
  int layer = 0;
  ShapeDesc desc;
  ShapeFrame frame;
  Mat4 matrix{1.0f};  // the object's world matrix when last read
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btCollisionObject> object;  // standalone only
  ObjectTag tag;
};

struct BodyEntry {
  RigidBody* body = nullptr;
  size_t index = 0;  // in Impl::bodies
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderEntry*> members;  // every collider it owns
  std::vector<ColliderEntry*> solids;   // compound children, in child order
  ObjectTag tag;
  bool dirty = true;
  bool queued = false;
  bool inWorld = false;
  // Settings last applied to Bullet.
  float mass = 0, drag = -1, angularDrag = -1, dampingStep = 0;
  bool kinematic = false, gravity = true, freeze = false;
  int depth = 0;  // of its object in the hierarchy: parents are written back before children
  // The transform as the world last wrote it (a change means someone moved the body).
  Mat4 written{1.0f};
  bool hasWritten = false;
  btTransform previous = btTransform::getIdentity();  // pose of the step before, for interpolation
};

namespace {

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 gv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat gq(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform bt(const Vec3& p, const Quat& q) { return btTransform(bt(q), bt(p)); }

// Removes the entry at `index` by moving the last one into its place (entries know their index).
template <class Entry>
void swapRemove(std::vector<std::unique_ptr<Entry>>& list, size_t index) {
  std::swap(list[index], list.back());
  list[index]->index = index;
  list.pop_back();
}

bool sameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

// Contacts closer than this count as touching for contact events.
constexpr float kTouching = 0.005f;
// Box and hull margins: small, so that queries see the true corners.
constexpr float kConvexMargin = 0.005f;

ObjectTag* tagOf(const btCollisionObject* o) { return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr; }

ColliderEntry* entryOfShape(const btCollisionShape* s) {
  return s ? static_cast<ColliderEntry*>(s->getUserPointer()) : nullptr;
}

// The collider a hit on `tag` at compound child `child` belongs to.
ColliderEntry* resolve(const ObjectTag* tag, int child) {
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  const auto& solids = tag->body->solids;
  if (child >= 0 && static_cast<size_t>(child) < solids.size()) return solids[static_cast<size_t>(child)];
  return solids.size() == 1 ? solids[0] : nullptr;
}

bool passes(const ColliderEntry* e, const QueryFilter& f) {
  if (!e || !e->placed) return false;
  if (e->collider == f.exclude) return false;
  if (e->trigger && !f.hitTriggers) return false;
  if (!f.mask.contains(e->layer)) return false;
  if (f.collidesWithLayer >= 0 && !physicsSettings().layersCollide(f.collidesWithLayer, e->layer)) return false;
  return true;
}

// A proxy a query may look into: standalone colliders are checked whole, bodies per child.
bool proxyPasses(const btBroadphaseProxy* proxy, const QueryFilter& f) {
  const auto* tag = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!tag) return false;
  if (tag->collider) return passes(tag->collider, f);
  return tag->body && !tag->body->solids.empty();
}

// Per-child layer filtering inside compounds (a body's child colliders may sit on other layers).
bool childPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
  const ColliderEntry* ea = entryOfShape(a);
  const ColliderEntry* eb = entryOfShape(b);
  if (!ea || !eb) return true;
  return physicsSettings().layersCollide(ea->layer, eb->layer);
}

// Which pairs of collision objects Bullet considers at all.
struct PairFilter : btOverlapFilterCallback {
  struct Side {
    BodyEntry* owner = nullptr;
    const ColliderEntry* collider = nullptr;
    bool dynamic = false, moving = false, trigger = false, empty = false;
  };
  static Side sideOf(const ObjectTag& t) {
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
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectTag* t0 = tagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* t1 = tagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!t0 || !t1) return false;
    const Side a = sideOf(*t0), b = sideOf(*t1);
    if (a.empty || b.empty) return false;
    if (a.owner && a.owner == b.owner) return false;  // parts of one body
    if (a.collider && b.collider && !physicsSettings().layersCollide(a.collider->layer, b.collider->layer))
      return false;
    if (a.dynamic || b.dynamic) return true;
    return (a.trigger || b.trigger) && (a.moving || b.moving);
  }
};

// The pose of a collider's shape relative to its body's pose.
btTransform relativeTo(const btTransform& body, const ShapeFrame& f) {
  return body.inverse() * bt(f.position, f.rotation);
}

// Bullet damping that gives a velocity factor of 1 / (1 + drag * dt) per step.
float dampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// Rebuilds a broadphase tree by inserting its leaves in a balanced spatial order: the median leaf
// along the longest extent first, then the medians of each half, breadth first. Inserted one by one
// in scene order, or rebuilt by the tree's own top-down pass (which splits on the most evenly
// counted axis, often the height of a flat level), the tree ends up in long thin slabs that every
// ray crosses.
void rebalance(btDbvt& set) {
  struct Leaf {
    btDbvtProxy* proxy;
    btDbvtVolume volume;
    btVector3 centre;
  };
  struct Collect : btDbvt::ICollide {
    std::vector<Leaf>* out;
    void Process(const btDbvtNode* n) override {
      out->push_back({static_cast<btDbvtProxy*>(n->data), n->volume, n->volume.Center()});
    }
  };
  std::vector<Leaf> leaves;
  Collect collect;
  collect.out = &leaves;
  if (!set.m_root) return;
  btDbvt::enumLeaves(set.m_root, collect);
  set.clear();
  std::vector<std::pair<size_t, size_t>> ranges{{0, leaves.size()}};
  for (size_t next = 0; next < ranges.size(); ++next) {
    const auto [lo, hi] = ranges[next];
    if (lo >= hi) continue;
    btVector3 mn = leaves[lo].centre, mx = leaves[lo].centre;
    for (size_t i = lo; i < hi; ++i) {
      mn.setMin(leaves[i].centre);
      mx.setMax(leaves[i].centre);
    }
    const int axis = (mx - mn).maxAxis();
    const size_t mid = lo + (hi - lo) / 2;
    std::nth_element(leaves.begin() + static_cast<long>(lo), leaves.begin() + static_cast<long>(mid),
                     leaves.begin() + static_cast<long>(hi),
                     [axis](const Leaf& a, const Leaf& b) { return a.centre[axis] < b.centre[axis]; });
    Leaf& leaf = leaves[mid];
    leaf.proxy->leaf = set.insert(leaf.volume, leaf.proxy);
    ranges.emplace_back(lo, mid);
    ranges.emplace_back(mid + 1, hi);
  }
  set.m_leaves = static_cast<int>(leaves.size());
}

}  // namespace

// ---- pair bookkeeping for events --------------------------------------------------------------

namespace {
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

struct Touch {
  ColliderEntry* a;
  ColliderEntry* b;
  Vec3 pointOnA{0, 0, 0};
  Vec3 pointOnB{0, 0, 0};
  Vec3 normalOnB{0, 0, 0};  // from b towards a
  float impulse = 0;
};

enum class EventKind { Enter, Stay, Exit, Contact };
struct Event {
  EventKind kind;
  Ref<Collider> self;
  Ref<Collider> other;
  Ref<RigidBody> otherBody;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  Vec3 impulse{0, 0, 0};
};
}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(Runtime& r) : rt(r) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.getDispatchInfo().m_useContinuous = true;
    gravity = physicsSettings().gravity;
    world.setGravity(bt(gravity));
    gCompoundChildShapePairCallback = &childPairCollides;
    gCompoundCompoundChildShapePairCallback = &childPairCollides;
  }
  ~Impl() {
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->rb.get());
    for (auto& c : colliders)
      if (c->object && c->placed) world.removeCollisionObject(c->object.get());
  }

  Runtime& rt;
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Vec3 gravity{0, 0, 0};

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<BodyEntry*> writeOrder;  // bodies by depth, rebuilt when it goes stale
  bool writeOrderStale = true;
  std::vector<ColliderEntry*> dirty;
  std::vector<BodyEntry*> dirtyBodies;
  std::vector<Ref<SceneObject>> rehome;  // subtrees whose colliders may have a new owner
  uint64_t syncedFrame = ~uint64_t{0};
  size_t placedSinceOptimize = 0;

  std::vector<Touch> triggerPairs;  // overlapping in the last step
  std::vector<Touch> contactPairs;  // touching in the last step

  // ---- membership ----

  void queue(ColliderEntry& e) {
    if (e.queued) return;
    e.queued = true;
    dirty.push_back(&e);
  }
  void queue(BodyEntry& b) {
    b.dirty = true;
    if (b.queued) return;
    b.queued = true;
    dirtyBodies.push_back(&b);
  }

  // Wakes the bodies whose bounds touch `object`'s: something they may rest on moves or goes.
  void wakeAround(const btCollisionObject& object) {
    struct Wake : btBroadphaseAabbCallback {
      bool process(const btBroadphaseProxy* proxy) override {
        if (auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject)))
          if (!rb->isStaticOrKinematicObject()) rb->activate(true);
        return true;
      }
    } wake;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - margin, hi + margin, wake);
  }

  // Takes the collider out of Bullet (its shape stays built).
  void unplace(ColliderEntry& e) {
    if (!e.placed) return;
    e.placed = false;
    if (e.object) {
      if (!e.trigger) wakeAround(*e.object);
      world.removeCollisionObject(e.object.get());
      e.object.reset();
    } else if (BodyEntry* b = e.owner) {
      std::erase(b->solids, &e);
      rebuildChildren(*b);
      queue(*b);
    }
  }

  void forgetPairs(const ColliderEntry& e) {
    auto involves = [&](const Touch& t) { return t.a == &e || t.b == &e; };
    std::erase_if(triggerPairs, involves);
    std::erase_if(contactPairs, involves);
  }

  void setOwner(ColliderEntry& e, BodyEntry* owner) {
    e.ownerKnown = true;
    if (owner == e.owner) return;
    unplace(e);
    if (e.owner) std::erase(e.owner->members, &e);
    e.owner = owner;
    if (owner) owner->members.push_back(&e);
    queue(e);
  }

  BodyEntry* findOwner(const ColliderEntry& e) const {
    if (e.controller) return nullptr;
    for (const SceneObject* o = &e.collider->object(); o; o = o->parent()) {
      for (const auto& c : o->components()) {
        auto* rb = dynamic_cast<RigidBody*>(c.get());
        if (rb && rb->entry_) return rb->entry_;
      }
    }
    return nullptr;
  }

  // ---- shapes and placement ----

  void buildShape(ColliderEntry& e) {
    const ShapeDesc& d = e.desc;
    const ScaledShape s = scaledShape(d, e.frame.scale);
    e.meshInterface.reset();
    switch (d.kind) {
      case ShapeKind::Box: {
        auto box = std::make_unique<btBoxShape>(bt(s.half));
        box->setMargin(std::min(kConvexMargin, std::min(s.half.x, std::min(s.half.y, s.half.z))));
        e.shape = std::move(box);
        break;
      }
      case ShapeKind::Sphere:
        e.shape = std::make_unique<btSphereShape>(s.radius);
        break;
      case ShapeKind::Capsule:
        if (s.axis == 0) {
          e.shape = std::make_unique<btCapsuleShapeX>(s.radius, s.straight);
        } else if (s.axis == 1) {
          e.shape = std::make_unique<btCapsuleShape>(s.radius, s.straight);
        } else {
          e.shape = std::make_unique<btCapsuleShapeZ>(s.radius, s.straight);
        }
        break;
      case ShapeKind::Mesh:
        buildMesh(e, glm::abs(e.frame.scale));
        break;
    }
    e.shape->setUserPointer(&e);
  }

  void buildMesh(ColliderEntry& e, const Vec3& s) {
    const auto& verts = *e.desc.vertices;
    const auto& idx = *e.desc.indices;
    e.meshVertices.clear();
    e.meshIndices.clear();
    for (const Vec3& v : verts) {
      const Vec3 p = v * s;
      e.meshVertices.insert(e.meshVertices.end(), {p.x, p.y, p.z});
    }
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
      const int n = static_cast<int>(verts.size());
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      e.meshIndices.insert(e.meshIndices.end(), {a, b, c});
    }
    if (e.owner || e.meshIndices.empty()) {
      // Under a rigid body (or without triangles) a mesh collides as its convex hull.
      auto hull = std::make_unique<btConvexHullShape>();
      for (size_t i = 0; i + 2 < e.meshVertices.size(); i += 3)
        hull->addPoint(btVector3(e.meshVertices[i], e.meshVertices[i + 1], e.meshVertices[i + 2]), false);
      if (e.meshVertices.empty()) hull->addPoint(btVector3(0, 0, 0), false);
      hull->recalcLocalAabb();
      hull->setMargin(kConvexMargin);
      e.shape = std::move(hull);
      return;
    }
    e.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(e.meshVertices.size() / 3), e.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshInterface.get(), true);
  }

  void readPose(ColliderEntry& e) {
    e.matrix = e.collider->transform().localToWorld();
    e.frame = shapeFrameOf(*e.collider, e.desc);
  }

  // Builds the shape and puts the collider into its body's compound or into the world on its own.
  void place(ColliderEntry& e) {
    unplace(e);
    e.desc = e.collider->shape();
    e.controller = dynamic_cast<CharacterController*>(e.collider) != nullptr;
    e.trigger = e.collider->isTrigger && !e.controller;
    e.layer = e.collider->object().layer();
    readPose(e);
    buildShape(e);
    e.placed = true;
    if (e.owner && !e.trigger) {
      e.owner->solids.push_back(&e);
      rebuildChildren(*e.owner);
      queue(*e.owner);
      return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.shape.get());
    obj->setWorldTransform(bt(e.frame.position, e.frame.rotation));
    int flags = 0;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (e.owner || e.controller) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      obj->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      // Static solids never need their bounds refreshed by the step; static triggers stay awake so
      // that bodies resting inside them keep reporting.
      if (!e.trigger) obj->forceActivationState(ISLAND_SLEEPING);
    }
    obj->setCollisionFlags(flags);
    e.tag = ObjectTag{&e, e.owner};
    obj->setUserPointer(&e.tag);
    e.object = std::move(obj);
    ++placedSinceOptimize;
    world.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }

  void rebuildChildren(BodyEntry& b) {
    btCompoundShape& c = *b.compound;
    while (c.getNumChildShapes() > 0) c.removeChildShapeByIndex(c.getNumChildShapes() - 1);
    const btTransform pose = bodyPoseFromTransform(b);
    for (ColliderEntry* e : b.solids) c.addChildShape(relativeTo(pose, e->frame), e->shape.get());
    c.recalculateLocalAabb();
  }

  static btTransform bodyPoseFromTransform(const BodyEntry& b) {
    const Transform& t = b.body->transform();
    return bt(t.position(), t.rotation());
  }

  // Puts the body into the world with its current colliders and settings.
  void rebuildBody(BodyEntry& b) {
    btRigidBody& rb = *b.rb;
    if (b.inWorld) world.removeRigidBody(&rb);
    b.inWorld = false;
    rebuildChildren(b);
    rb.setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(&b.empty) : b.compound.get());
    applySettings(b, true);
    const Mat4& m = b.body->transform().localToWorld();
    if (!b.hasWritten || !sameMatrix(m, b.written)) {
      const btTransform pose = bodyPoseFromTransform(b);
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      b.previous = pose;
      b.written = m;
      b.hasWritten = true;
    }
    world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    b.dirty = false;
    writeOrderStale = true;
  }

  // Applies the body's settings; `full` also redoes mass and flags (which needs the body out of the
  // world when kinematic changes).
  void applySettings(BodyEntry& b, bool full) {
    const RigidBody& src = *b.body;
    btRigidBody& rb = *b.rb;
    if (full) {
      b.kinematic = src.isKinematic;
      b.mass = src.mass;
      int flags =
          rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
      if (b.kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);  // not static: kinematic bodies get their velocity from their motion
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
      } else {
        const float mass = std::max(src.mass, 1e-4f);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (!b.solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        rb.setCollisionFlags(flags);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        // Fast small bodies (bullets, shells) sweep instead of tunnelling through thin walls.
        if (!b.solids.empty()) {
          btVector3 lo, hi;
          b.compound->getAabb(btTransform::getIdentity(), lo, hi);
          const btVector3 ext = hi - lo;
          const float r = 0.5f * std::min(ext.x(), std::min(ext.y(), ext.z()));
          rb.setCcdMotionThreshold(r);
          rb.setCcdSweptSphereRadius(0.9f * r);
        }
      }
      rb.updateInertiaTensor();
    }
    if (full || src.freezeRotation != b.freeze) {
      b.freeze = src.freezeRotation;
      rb.setAngularFactor(b.freeze ? 0.0f : 1.0f);
      if (b.freeze) rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (full || src.useGravity != b.gravity) {
      b.gravity = src.useGravity;
      if (b.gravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(bt(gravity));
      } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
      }
    }
    const float dt = rt.clock().fixedDeltaTime;
    if (full || src.drag != b.drag || src.angularDrag != b.angularDrag || dt != b.dampingStep) {
      b.drag = src.drag;
      b.angularDrag = src.angularDrag;
      b.dampingStep = dt;
      rb.setDamping(dampingFor(b.drag, dt), dampingFor(b.angularDrag, dt));
    }
  }

  // ---- keeping up with the scene ----

  void flush() {
    if (!rehome.empty()) {
      auto roots = std::move(rehome);
      rehome.clear();
      for (auto& r : roots) {
        SceneObject* root = r.get();
        if (!root) continue;
        root->visit([&](SceneObject& o) {
          for (const auto& c : o.components()) {
            auto* col = dynamic_cast<Collider*>(c.get());
            if (col && col->entry_) {
              col->entry_->ownerKnown = false;
              queue(*col->entry_);
            }
          }
        });
      }
    }
    while (!dirty.empty()) {
      auto list = std::move(dirty);
      dirty.clear();
      for (ColliderEntry* e : list) {
        e->queued = false;
        if (!e->ownerKnown) setOwner(*e, findOwner(*e));
      }
      for (ColliderEntry* e : list) {
        if (!e->placed && e->ownerKnown) place(*e);
      }
    }
    auto list = std::move(dirtyBodies);
    dirtyBodies.clear();
    for (BodyEntry* b : list) {
      b->queued = false;
      if (b->dirty) rebuildBody(*b);
    }
    // After a large batch (a scene load) the broadphase tree, grown one insertion at a time, is
    // rebuilt balanced.
    if (placedSinceOptimize > 64 && placedSinceOptimize * 10 > colliders.size()) {
      for (btDbvt& set : broadphase.m_sets) rebalance(set);
      placedSinceOptimize = 0;
    }
  }

  // Follows moved transforms and changed fields.
  void sync() {
    for (auto& ptr : bodies) {
      BodyEntry& b = *ptr;
      const RigidBody& src = *b.body;
      if (src.isKinematic != b.kinematic || src.mass != b.mass) {
        rebuildBody(b);
      } else {
        applySettings(b, false);
      }
      const Mat4& m = src.transform().localToWorld();
      if (!b.hasWritten || !sameMatrix(m, b.written)) {
        const btTransform pose = bodyPoseFromTransform(b);
        b.rb->setWorldTransform(pose);
        if (!b.kinematic) {
          b.rb->setInterpolationWorldTransform(pose);
          b.previous = pose;
          b.rb->activate(true);
        }
        world.updateSingleAabb(b.rb.get());
        b.written = m;
        b.hasWritten = true;
      }
    }
    for (auto& ptr : colliders) {
      ColliderEntry& e = *ptr;
      if (!e.placed) continue;
      Collider& c = *e.collider;
      const bool trigger = c.isTrigger && !e.controller;
      if (trigger != e.trigger || c.object().layer() != e.layer || !(c.shape() == e.desc)) {
        place(e);
        continue;
      }
      const Mat4& m = c.transform().localToWorld();
      if (sameMatrix(m, e.matrix)) continue;
      const Vec3 oldScale = e.frame.scale;
      readPose(e);
      // The scale read back from a turning object's matrix wobbles in its last bits; only a real change
      // rebuilds the shape.
      if (glm::any(glm::greaterThan(glm::abs(e.frame.scale - oldScale), 1e-4f * (glm::abs(oldScale) + 1e-3f)))) {
        place(e);
      } else if (e.object) {
        if (!e.trigger) wakeAround(*e.object);
        e.object->setWorldTransform(bt(e.frame.position, e.frame.rotation));
        world.updateSingleAabb(e.object.get());
        if (!e.trigger) wakeAround(*e.object);
      } else if (e.owner && &c.object() != &e.owner->body->object()) {
        // A child collider moved relative to its body.
        const auto it = std::find(e.owner->solids.begin(), e.owner->solids.end(), &e);
        const int child = static_cast<int>(it - e.owner->solids.begin());
        e.owner->compound->updateChildTransform(child, relativeTo(bodyPoseFromTransform(*e.owner), e.frame));
        if (e.owner->inWorld) world.updateSingleAabb(e.owner->rb.get());
      }
    }
  }

  void prepare(bool force) {
    flush();
    const uint64_t frame = rt.clock().frameCount;
    if (force || frame != syncedFrame) {
      syncedFrame = frame;
      sync();
      flush();
    }
  }

  // ---- stepping ----

  void writeBack(bool afterStep) {
    const Clock& clock = rt.clock();
    const float alpha =
        clock.fixedDeltaTime > 0
            ? std::clamp(static_cast<float>((clock.time - clock.fixedTime) / clock.fixedDeltaTime), 0.0f, 1.0f)
            : 1.0f;
    if (writeOrderStale) {
      writeOrder.clear();
      for (auto& ptr : bodies) {
        ptr->depth = 0;
        for (const SceneObject* o = ptr->body->object().parent(); o; o = o->parent()) ++ptr->depth;
        writeOrder.push_back(ptr.get());
      }
      std::stable_sort(writeOrder.begin(), writeOrder.end(),
                       [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
      writeOrderStale = false;
    }
    for (BodyEntry* ptr : writeOrder) {
      BodyEntry& b = *ptr;
      if (!b.inWorld || b.kinematic) continue;
      const btRigidBody& rb = *b.rb;
      if (!afterStep && !b.body->interpolate) continue;
      if (!rb.isActive() && afterStep) {
        b.previous = rb.getWorldTransform();
        continue;
      }
      Transform& t = b.body->transform();
      if (!afterStep && !sameMatrix(t.localToWorld(), b.written)) continue;  // moved by the game: sync decides
      btTransform pose = rb.getWorldTransform();
      if (b.body->interpolate) {
        btTransform blended;
        blended.setOrigin(b.previous.getOrigin().lerp(pose.getOrigin(), alpha));
        blended.setRotation(b.previous.getRotation().slerp(pose.getRotation(), alpha));
        pose = blended;
      }
      t.setPositionAndRotation(gv(pose.getOrigin()), gq(pose.getRotation()));
      b.written = t.localToWorld();
    }
    if (!afterStep) return;
    // Triggers riding on bodies follow at once.
    for (auto& ptr : bodies) {
      for (ColliderEntry* e : ptr->members) {
        if (!e->object || !e->placed) continue;
        readPose(*e);
        e->object->setWorldTransform(bt(e->frame.position, e->frame.rotation));
        world.updateSingleAabb(e->object.get());
      }
    }
  }

  void step(float dt) {
    if (colliders.empty() && bodies.empty()) return;
    prepare(true);
    const Vec3 g = physicsSettings().gravity;
    if (g != gravity) {
      gravity = g;
      world.setGravity(bt(g));
    }
    for (auto& b : bodies)
      if (b->inWorld && !b->kinematic) b->previous = b->rb->getWorldTransform();
    world.stepSimulation(dt, 0, dt);
    writeBack(true);
    deliver(collectEvents());
  }

  std::vector<Event> collectEvents() {
    std::vector<Touch> triggers, contacts;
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
          contacts.push_back(
              {a, b, gv(p.getPositionWorldOnA()), gv(p.getPositionWorldOnB()), gv(p.m_normalWorldOnB), 0});
        }
        Touch& t = contacts[it->second];
        t.impulse += p.getAppliedImpulse();  // always pushes the two apart, whichever way the manifold runs
      }
    }

    std::vector<Event> events;
    auto side = [](EventKind k, const ColliderEntry* self, const ColliderEntry* other) {
      Event e{k, self->collider, other->collider, other->owner ? other->owner->body : nullptr};
      return e;
    };
    std::unordered_map<PairKey, size_t, PairKeyHash> before;
    for (size_t i = 0; i < triggerPairs.size(); ++i) before.emplace(keyOf(triggerPairs[i].a, triggerPairs[i].b), i);
    for (const Touch& t : triggerPairs) {
      if (triggerIndex.count(keyOf(t.a, t.b))) continue;
      events.push_back(side(EventKind::Exit, t.a, t.b));
      events.push_back(side(EventKind::Exit, t.b, t.a));
    }
    for (const Touch& t : triggers) {
      const EventKind k = before.count(keyOf(t.a, t.b)) ? EventKind::Stay : EventKind::Enter;
      events.push_back(side(k, t.a, t.b));
      events.push_back(side(k, t.b, t.a));
    }
    before.clear();
    for (const Touch& t : contactPairs) before.emplace(keyOf(t.a, t.b), 0);
    for (const Touch& t : contacts) {
      if (before.count(keyOf(t.a, t.b))) continue;
      Event ea = side(EventKind::Contact, t.a, t.b);
      ea.point = t.pointOnB;
      ea.normal = t.normalOnB;
      ea.impulse = t.normalOnB * t.impulse;
      Event eb = side(EventKind::Contact, t.b, t.a);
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
  static void deliver(const std::vector<Event>& events) {
    std::vector<Ref<Component>> targets;
    for (const Event& ev : events) {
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
          case EventKind::Enter:
            c->triggerEntered(*other);
            break;
          case EventKind::Stay:
            c->triggerStayed(*other);
            break;
          case EventKind::Exit:
            c->triggerExited(*other);
            break;
          case EventKind::Contact: {
            const Contact contact{other, ev.self.get(), ev.otherBody.get(), ev.point, ev.normal, ev.impulse};
            c->contactBegan(contact);
            break;
          }
        }
      }
    }
  }
};

// ---- the service --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& rt) : impl_(std::make_unique<Impl>(rt)) {
  rt.addPhaseCallback(Phase::Simulate, [this, &rt] { step(rt.clock().fixedDeltaTime); });
  rt.addPhaseCallback(Phase::Systems, [this] { impl_->writeBack(false); });
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& c : impl_->colliders) {
    c->collider->world_ = nullptr;
    c->collider->entry_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    b->body->world_ = nullptr;
    b->body->entry_ = nullptr;
  }
}

void PhysicsWorld::addCollider(Collider& c) {
  if (c.entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->index = impl_->colliders.size();
  c.entry_ = e.get();
  c.world_ = this;
  impl_->queue(*e);
  impl_->colliders.push_back(std::move(e));
}

void PhysicsWorld::removeCollider(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  Impl& w = *impl_;
  w.unplace(*e);
  w.forgetPairs(*e);
  if (e->owner) std::erase(e->owner->members, e);
  std::erase(w.dirty, e);
  c.entry_ = nullptr;
  c.world_ = nullptr;
  swapRemove(w.colliders, e->index);
}

void PhysicsWorld::addBody(RigidBody& body) {
  if (body.entry_) return;
  Impl& w = *impl_;
  auto b = std::make_unique<BodyEntry>();
  b->body = &body;
  b->index = w.bodies.size();
  b->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, 1e-4f), nullptr, &b->empty);
  b->rb = std::make_unique<btRigidBody>(info);
  b->tag = ObjectTag{nullptr, b.get()};
  b->rb->setUserPointer(&b->tag);
  b->rb->setLinearVelocity(bt(body.velocity_));
  b->rb->setAngularVelocity(bt(body.angularVelocity_));
  body.entry_ = b.get();
  body.world_ = this;
  w.queue(*b);
  w.rehome.emplace_back(body.object());
  w.bodies.push_back(std::move(b));
}

void PhysicsWorld::removeBody(RigidBody& body) {
  BodyEntry* b = body.entry_;
  if (!b) return;
  Impl& w = *impl_;
  body.velocity_ = gv(b->rb->getLinearVelocity());
  body.angularVelocity_ = gv(b->rb->getAngularVelocity());
  if (b->inWorld) {
    if (!b->kinematic) w.wakeAround(*b->rb);
    w.world.removeRigidBody(b->rb.get());
  }
  b->inWorld = false;
  w.writeOrderStale = true;
  std::erase(w.writeOrder, b);
  // Its colliders look for a new owner at the next update (not now: the hierarchy may be mid-teardown).
  for (ColliderEntry* e : std::vector<ColliderEntry*>(b->members)) {
    w.unplace(*e);
    w.forgetPairs(*e);
    e->owner = nullptr;
    e->ownerKnown = false;
    w.queue(*e);
  }
  std::erase(w.dirtyBodies, b);
  body.entry_ = nullptr;
  body.world_ = nullptr;
  swapRemove(w.bodies, b->index);
}

void PhysicsWorld::step(float dt) { impl_->step(dt); }
void PhysicsWorld::prepare(bool force) { impl_->prepare(force); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

float PhysicsWorld::reachFrom(const Vec3& origin) const {
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  if (lo.x() > hi.x()) return 1.0f;
  const Vec3 far = glm::max(glm::abs(gv(lo) - origin), glm::abs(gv(hi) - origin));
  return glm::length(far) + 1.0f;
}

RigidBody* PhysicsWorld::ownerOf(const Collider& c) {
  impl_->flush();
  return c.entry_ && c.entry_->owner ? c.entry_->owner->body : nullptr;
}

RaycastHit PhysicsWorld::hitFor(Collider& c, const Vec3& point, const Vec3& normal, float distance) const {
  RaycastHit h;
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.collider = &c;
  h.rigidBody = c.entry_ && c.entry_->owner ? c.entry_->owner->body : nullptr;
  h.transform = h.rigidBody ? &h.rigidBody->transform() : &c.transform();
  return h;
}

// ---- queries ------------------------------------------------------------------------------------

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const QueryFilter& f, bool all, const btVector3& from, const btVector3& to)
      : filter(f), collectAll(all), from(from), delta(to - from) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    // An axis the ray does not move along gets a huge inverse: the slab test below then rejects or
    // accepts the whole axis without a branch.
    for (int i = 0; i < 3; ++i) inverse[i] = std::abs(delta[i]) < 1e-12f ? 1e30f : 1 / delta[i];
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxyPasses(proxy, filter) &&
           (collectAll || entry(proxy->m_aabbMin, proxy->m_aabbMax) < m_closestHitFraction);
  }
  // Where the ray enters a box, as a fraction of the ray (> 1 when it misses).
  btScalar entry(const btVector3& lo, const btVector3& hi) const {
    const btVector3 a = (lo - from) * inverse, b = (hi - from) * inverse;
    btVector3 near = a, far = b;
    near.setMin(b);
    far.setMax(a);
    const btScalar t0 = std::max(std::max(near.x(), near.y()), std::max(near.z(), btScalar(0)));
    const btScalar t1 = std::min(std::min(far.x(), far.y()), std::min(far.z(), btScalar(1)));
    return t0 <= t1 ? t0 : 2;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = resolve(tagOf(r.m_collisionObject), child);
    if (!passes(e, filter) || r.m_hitFraction <= 0) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({e, r.m_hitFraction, gv(n.normalized())});
    m_collisionObject = r.m_collisionObject;
    if (!collectAll) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
  struct Found {
    ColliderEntry* entry;
    float fraction;
    Vec3 normal;
  };
  QueryFilter filter;
  bool collectAll;
  btVector3 from;
  btVector3 delta;
  btVector3 inverse;
  std::vector<Found> hits;
};

// Walks the broadphase trees nearest box first and skips boxes beyond the nearest hit so far, so a
// ray costs about the same in a full level as in an empty one. (The broadphase's own ray walk visits
// every box along the whole ray.)
void nearestFirst(btDbvtBroadphase& broadphase, RayCallback& cb) {
  const btTransform from(btQuaternion::getIdentity(), cb.from);
  const btTransform to(btQuaternion::getIdentity(), cb.from + cb.delta);
  struct Item {
    const btDbvtNode* node;
    btScalar entry;
  };
  thread_local std::vector<Item> stack;
  stack.clear();
  for (const btDbvt& set : broadphase.m_sets) {
    if (!set.m_root) continue;
    const btScalar t = cb.entry(set.m_root->volume.Mins(), set.m_root->volume.Maxs());
    if (t < cb.m_closestHitFraction) stack.push_back({set.m_root, t});
    while (!stack.empty()) {
      const Item item = stack.back();
      stack.pop_back();
      if (item.entry >= cb.m_closestHitFraction) continue;
      const btDbvtNode* node = item.node;
      if (node->isleaf()) {
        auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
        if (!cb.needsCollision(proxy)) continue;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(), cb);
        continue;
      }
      const btScalar t0 = cb.entry(node->childs[0]->volume.Mins(), node->childs[0]->volume.Maxs());
      const btScalar t1 = cb.entry(node->childs[1]->volume.Mins(), node->childs[1]->volume.Maxs());
      // The nearer child goes on top, so it is searched first.
      const int nearer = t0 <= t1 ? 0 : 1;
      const btScalar tNear = nearer == 0 ? t0 : t1, tFar = nearer == 0 ? t1 : t0;
      // Fetching the grandchildren's boxes early hides much of the wait for memory in big levels.
      auto push = [&](const btDbvtNode* child, btScalar t) {
        if (t >= cb.m_closestHitFraction) return;
        if (child->isinternal()) {
          __builtin_prefetch(child->childs[0]);
          __builtin_prefetch(child->childs[1]);
        }
        stack.push_back({child, t});
      };
      push(node->childs[1 - nearer], tFar);
      push(node->childs[nearer], tNear);
    }
  }
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  explicit SweepCallback(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, filter); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = resolve(tagOf(r.m_hitCollisionObject), child);
    // A sweep does not hit what it starts in.
    if (!passes(e, filter) || r.m_hitFraction <= 0) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction && entry) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    entry = e;
    normal = gv(n.normalized());
    point = gv(r.m_hitPointLocal);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  QueryFilter filter;
  ColliderEntry* entry = nullptr;
  Vec3 normal{0, 0, 0};
  Vec3 point{0, 0, 0};
};

struct ContactCallback : btCollisionWorld::ContactResultCallback {
  ContactCallback(const QueryFilter& f, const btCollisionObject* probe) : filter(f), probe(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, filter); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    ColliderEntry* e = resolve(tagOf(other->getCollisionObject()), probeFirst ? index1 : index0);
    if (!passes(e, filter) || cp.getDistance() > 1e-4f) return 0;
    // The normal points from the other object towards the probe.
    const Vec3 n = gv(cp.m_normalWorldOnB) * (probeFirst ? 1.0f : -1.0f);
    found.push_back({e, n, -cp.getDistance()});
    return 0;
  }
  struct Found {
    ColliderEntry* entry;
    Vec3 normal;
    float depth;
  };
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<Found> found;
};

// The convex shape and start pose of a sphere (a == b) or capsule probe.
struct Probe {
  Probe(const Vec3& a, const Vec3& b, float radius) {
    const Vec3 axis = b - a;
    const float len = glm::length(axis);
    centre = (a + b) * 0.5f;
    if (len < 1e-6f) {
      shape = std::make_unique<btSphereShape>(radius);
      return;
    }
    shape = std::make_unique<btCapsuleShape>(radius, len);
    const Vec3 dir = axis / len;
    const btVector3 up(0, 1, 0);
    const btVector3 d = bt(dir);
    const btScalar dot = up.dot(d);
    if (dot < -0.9999f) {
      rotation = btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    } else if (dot < 0.9999f) {
      rotation = btQuaternion(up.cross(d).normalized(), std::acos(std::clamp(dot, -1.0f, 1.0f)));
    }
  }
  btTransform at(const Vec3& offset) const { return btTransform(rotation, bt(centre + offset)); }
  std::unique_ptr<btConvexShape> shape;
  Vec3 centre{0, 0, 0};
  btQuaternion rotation = btQuaternion::getIdentity();
};

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& f,
                           RaycastHit* hit) {
  const float len = glm::length(direction);
  if (len < 1e-12f || !(maxDistance > 0)) return false;
  prepare(false);
  const Vec3 dir = direction / len;
  const float dist = std::min(maxDistance, reachFrom(origin));
  const btVector3 from = bt(origin), to = bt(origin + dir * dist);
  RayCallback cb(f, false, from, to);
  nearestFirst(impl_->broadphase, cb);
  if (cb.hits.empty()) return false;
  const auto best = std::min_element(cb.hits.begin(), cb.hits.end(),
                                     [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
  if (hit) {
    const float d = best->fraction * dist;
    *hit = hitFor(*best->entry->collider, origin + dir * d, best->normal, d);
  }
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 const QueryFilter& f) {
  std::vector<RaycastHit> out;
  const float len = glm::length(direction);
  if (len < 1e-12f || !(maxDistance > 0)) return out;
  prepare(false);
  const Vec3 dir = direction / len;
  const float dist = std::min(maxDistance, reachFrom(origin));
  const btVector3 from = bt(origin), to = bt(origin + dir * dist);
  RayCallback cb(f, true, from, to);
  impl_->world.rayTest(from, to, cb);
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
  for (const auto& h : cb.hits) {
    // One hit per collider: the nearest.
    const bool seen =
        std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.entry->collider; });
    if (seen) continue;
    const float d = h.fraction * dist;
    out.push_back(hitFor(*h.entry->collider, origin + dir * d, h.normal, d));
  }
  return out;
}

bool PhysicsWorld::sweep(const Vec3& a, const Vec3& b, float radius, const Vec3& motion, const QueryFilter& f,
                         SweepHit* hit) {
  if (glm::length(motion) < 1e-9f || !(radius > 0)) return false;
  prepare(false);
  const Probe probe(a, b, radius);
  SweepCallback cb(f);
  impl_->world.convexSweepTest(probe.shape.get(), probe.at(Vec3(0)), probe.at(motion), cb);
  if (!cb.entry) return false;
  if (hit) *hit = SweepHit{cb.m_closestHitFraction, cb.point, cb.normal, cb.entry->collider};
  return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& centre, float radius, const QueryFilter& f) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  prepare(false);
  btSphereShape shape(std::max(radius, 1e-5f));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
  ContactCallback cb(f, &probe);
  impl_->world.contactTest(&probe, cb);
  for (const auto& h : cb.found)
    if (std::find(out.begin(), out.end(), h.entry->collider) == out.end()) out.push_back(h.entry->collider);
  return out;
}

std::vector<Penetration> PhysicsWorld::capsulePenetrations(const Vec3& a, const Vec3& b, float radius,
                                                           const QueryFilter& f) {
  prepare(false);
  const Probe shape(a, b, radius);
  btCollisionObject probe;
  probe.setCollisionShape(shape.shape.get());
  probe.setWorldTransform(shape.at(Vec3(0)));
  ContactCallback cb(f, &probe);
  impl_->world.contactTest(&probe, cb);
  std::vector<Penetration> out;
  for (const auto& h : cb.found)
    if (h.depth > 0) out.push_back({h.normal, h.depth, h.entry->collider});
  return out;
}

void PhysicsWorld::controllerMoved(CharacterController& c) {
  ColliderEntry* e = c.entry_;
  if (!e || !e->placed || !e->object) return;
  impl_->readPose(*e);
  e->object->setWorldTransform(bt(e->frame.position, e->frame.rotation));
  impl_->world.updateSingleAabb(e->object.get());
}

// ---- rigid-body state -----------------------------------------------------------------------------

Vec3 PhysicsWorld::velocity(const RigidBody& b) const { return gv(b.entry_->rb->getLinearVelocity()); }
Vec3 PhysicsWorld::angularVelocity(const RigidBody& b) const { return gv(b.entry_->rb->getAngularVelocity()); }

void PhysicsWorld::setVelocity(RigidBody& b, const Vec3& v) {
  if (b.entry_->kinematic) return;
  b.entry_->rb->setLinearVelocity(bt(v));
  b.entry_->rb->activate(true);
}

void PhysicsWorld::setAngularVelocity(RigidBody& b, const Vec3& w) {
  if (b.entry_->kinematic) return;
  b.entry_->rb->setAngularVelocity(bt(b.freezeRotation ? Vec3(0) : w));
  b.entry_->rb->activate(true);
}

void PhysicsWorld::applyForce(RigidBody& b, const Vec3& force, const Vec3* position, ForceMode mode) {
  impl_->flush();
  BodyEntry& e = *b.entry_;
  if (e.kinematic || b.isKinematic) return;
  btRigidBody& rb = *e.rb;
  const float mass = rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() : std::max(b.mass, 1e-4f);
  Vec3 f = force;
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
  const bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  if (position) {
    const btVector3 rel = bt(*position) - rb.getCenterOfMassPosition();
    if (impulse) {
      rb.applyImpulse(bt(f), rel);
    } else {
      rb.applyForce(bt(f), rel);
    }
  } else if (impulse) {
    rb.applyCentralImpulse(bt(f));
  } else {
    rb.applyCentralForce(bt(f));
  }
  rb.activate(true);
}

Vec3 PhysicsWorld::centreOfMass(const RigidBody& b) {
  impl_->flush();
  return gv(b.entry_->rb->getCenterOfMassPosition());
}

void PhysicsWorld::setSleeping(RigidBody& b, bool sleeping) {
  btRigidBody& rb = *b.entry_->rb;
  if (b.entry_->kinematic) return;
  if (sleeping) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
  } else {
    rb.activate(true);
  }
}

bool PhysicsWorld::isSleeping(const RigidBody& b) const {
  return b.entry_->rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
