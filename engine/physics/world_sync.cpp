#include <algorithm>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_impl.h"

// Keeping up with the scene: pending membership, moved transforms and changed fields go into Bullet
// before a step or a query; stepped bodies are written back to their transforms.

namespace engine {

namespace {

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

void PhysicsWorld::Impl::readPose(ColliderEntry& e) {
  e.matrix = e.transform->localToWorld();
  e.frame = shapeFrameOf(*e.collider, e.desc);
}

namespace {

// Whether two world matrices turn and scale alike (they may differ in where they put the origin).
bool sameBasis(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, 3 * sizeof(a[0])) == 0; }

// The scale a world matrix gives (the lengths of its axes, as the transform's lossy scale reads it).
Vec3 scaleOf(const Mat4& m) { return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))}; }

// The scale read back from a turning object's matrix wobbles in its last bits; only a real change
// rebuilds a shape.
bool rescaled(const Vec3& now, const Vec3& before) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(now[i] - before[i]) > 1e-4f * (std::abs(before[i]) + 1e-3f)) return true;
  return false;
}

}  // namespace

void PhysicsWorld::Impl::flush() {
  refilter();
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
    for (btDbvt* tree : broadphase.trees()) rebalance(*tree);
    placedSinceOptimize = 0;
  }
}

namespace {

// Whether a kinematic object whose origin moved to `origin` may now reach into the box from `lo` to
// `hi` (or still does where it stood), judged from its broadphase box, which holds its shape where
// Bullet has it: turning about its origin, the shape stays within the box's farthest corner from it.
bool mayReach(const btCollisionObject& object, const btVector3& origin, const btVector3& lo, const btVector3& hi) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return true;
  if (TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, lo, hi)) return true;
  const btVector3 before = object.getWorldTransform().getOrigin();
  btVector3 far = (before - proxy->m_aabbMin).absolute();
  far.setMax((proxy->m_aabbMax - before).absolute());
  btVector3 nearest = origin;
  nearest.setMax(lo);
  nearest.setMin(hi);
  return nearest.distance2(origin) <= far.length2();
}

// How far a sync around a region reaches past the query that asked for it.
constexpr btScalar kRegionMargin = 1;

bool holds(const btVector3& lo, const btVector3& hi, const btVector3& innerLo, const btVector3& innerHi) {
  return lo.x() <= innerLo.x() && lo.y() <= innerLo.y() && lo.z() <= innerLo.z() && hi.x() >= innerHi.x() &&
         hi.y() >= innerHi.y() && hi.z() >= innerHi.z();
}

}  // namespace

void PhysicsWorld::Impl::leaveBehind(BodyEntry& b) {
  if (b.behind) return;
  b.behind = true;
  behindBodies.push_back(&b);
}

void PhysicsWorld::Impl::leaveBehind(ColliderEntry& e) {
  if (e.behind) return;
  e.behind = true;
  behindColliders.push_back(&e);
}

void PhysicsWorld::Impl::followBody(BodyEntry& b, bool beforeStep, const Region* around) {
  const Mat4& m = b.body->transform().localToWorld();
  if (b.hasWritten && sameMatrix(m, b.written)) return;
  const bool turned = !b.hasWritten || !sameBasis(m, b.written);
  if (around && b.kinematic && b.inWorld && b.hasWritten && (!turned || !rescaled(scaleOf(m), scaleOf(b.written))) &&
      !mayReach(*b.rb, bt(Vec3(m[3])), around->lo, around->hi)) {
    leaveBehind(b);
    return;
  }
  ++followed;
  // The colliders riding on the body's own object move with its pose; only a new scale rebuilds one.
  std::vector<ColliderEntry*> rescaledRiders;
  const Vec3 scale = turned ? scaleOf(m) : Vec3(0);
  for (ColliderEntry* s : b.solids) {
    if (!s->rides) continue;
    ++followed;
    s->matrix = m;
    if (turned && rescaled(scale, s->frame.scale)) rescaledRiders.push_back(s);
  }
  for (ColliderEntry* s : rescaledRiders) place(*s);
  btTransform pose;
  if (b.kinematic && !turned) {
    // Walked without turning (a zombie going straight): only the origin moves.
    pose = b.rb->getWorldTransform();
    pose.setOrigin(bt(Vec3(m[3])));
  } else {
    pose = bodyPoseFromTransform(b);
  }
  b.rb->setWorldTransform(pose);
  if (!b.kinematic) {
    b.rb->setInterpolationWorldTransform(pose);
    b.previous = pose;
    b.rb->activate(true);
  }
  refreshBounds(*b.rb, beforeStep);
  b.written = m;
  b.hasWritten = true;
}

void PhysicsWorld::Impl::followCollider(ColliderEntry& e, bool beforeStep, const Region* around) {
  const Mat4& m = e.transform->localToWorld();
  if (sameMatrix(m, e.matrix)) return;
  // Upright shapes (controllers) neither turn nor scale with their object.
  const bool turned = !e.desc.upright && !sameBasis(m, e.matrix);
  const Vec3 scale = turned ? scaleOf(m) : e.frame.scale;
  const bool reshaped = turned && rescaled(scale, e.frame.scale);
  const Vec3 centre = e.desc.upright ? Vec3(m[3]) + e.desc.center : Vec3(m * Vec4(e.desc.center, 1));
  // Triggers and the colliders of bodies do not hold anything up, so nothing needs waking as they go.
  if (around && e.object && (e.trigger || e.owner || e.controller) && !reshaped &&
      !mayReach(*e.object, bt(centre), around->lo, around->hi)) {
    leaveBehind(e);
    return;
  }
  ++followed;
  e.matrix = m;
  if (reshaped) {
    place(e);
    return;
  }
  if (turned) {
    e.frame.rotation = e.transform->rotation();
    e.frame.scale = scale;
  }
  e.frame.position = centre;
  if (e.object) {
    if (!e.trigger) wakeAround(*e.object);
    if (turned) {
      e.object->setWorldTransform(bt(e.frame.position, e.frame.rotation));
    } else {
      e.object->getWorldTransform().setOrigin(bt(e.frame.position));
    }
    refreshBounds(*e.object, beforeStep);
    if (!e.trigger) wakeAround(*e.object);
  } else if (e.owner) {
    // A child collider moved relative to its body.
    const auto it = std::find(e.owner->solids.begin(), e.owner->solids.end(), &e);
    const int child = static_cast<int>(it - e.owner->solids.begin());
    e.owner->compound->updateChildTransform(child, relativeTo(bodyPoseFromTransform(*e.owner), e.frame));
    if (e.owner->inWorld) refreshBounds(*e.owner->rb, beforeStep);
  }
}

void PhysicsWorld::Impl::catchUp(bool beforeStep) {
  if (behindBodies.empty() && behindColliders.empty()) return;
  const auto bodiesLeft = std::move(behindBodies);
  const auto collidersLeft = std::move(behindColliders);
  behindBodies.clear();
  behindColliders.clear();
  for (BodyEntry* b : bodiesLeft) {
    b->behind = false;
    followBody(*b, beforeStep, nullptr);
  }
  for (ColliderEntry* e : collidersLeft) {
    e->behind = false;
    if (e->placed) followCollider(*e, beforeStep, nullptr);
  }
}

// Follows changed fields, and the transforms that moved since the last sync (and those an earlier
// sync around a region left behind).
void PhysicsWorld::Impl::sync(bool beforeStep, const Region* around) {
  const uint64_t since = syncEpoch;
  syncEpoch = Transform::startChangeEpoch();
  followed = 0;
  const bool anyMoved = Transform::anyChangedSince(since);
  // What an earlier sync around a region left behind is followed in the pass below, whatever its
  // stamps say.
  behindBodies.clear();
  behindColliders.clear();
  for (auto& ptr : bodies) {
    BodyEntry& b = *ptr;
    const RigidBody& src = *b.body;
    const bool wasBehind = std::exchange(b.behind, false);
    if (src.isKinematic != b.kinematic || src.mass != b.mass) {
      rebuildBody(b);
    } else {
      applySettings(b, false);
    }
    if (b.hasWritten && !wasBehind && !(anyMoved && src.transform().changedSince(since))) continue;
    followBody(b, beforeStep, around);
  }
  for (auto& ptr : colliders) {
    ColliderEntry& e = *ptr;
    const bool wasBehind = std::exchange(e.behind, false);
    if (!e.placed) continue;
    Collider& c = *e.collider;
    const bool trigger = c.isTrigger && !e.controller;
    if (trigger != e.trigger || c.object().layer() != e.layer || !describes(c, e.desc)) {
      place(e);
      continue;
    }
    // A collider riding on its body's own object is followed with the body.
    if (e.rides || (!wasBehind && !(anyMoved && e.transform->changedSince(since)))) continue;
    followCollider(e, beforeStep, around);
  }
  partial = around && (!behindBodies.empty() || !behindColliders.empty());
  if (partial) region = *around;
}

void PhysicsWorld::Impl::refreshBounds(btCollisionObject& object, bool beforeStep) {
  if (object.isActive()) {
    // The step refreshes the bounds of every awake object itself.
    if (beforeStep) return;
    // Between steps only queries look into the broadphase, and they test its boxes, which are grown
    // round each object as it moves: while its box still holds it, the step's refresh is soon enough.
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    if (proxy && proxy->leaf && proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) return;
  }
  world.updateSingleAabb(&object);
}

void PhysicsWorld::Impl::prepare(bool force, bool beforeStep) {
  flush();
  const uint64_t frame = rt.clock().frameCount;
  if (force || frame != syncedFrame) {
    syncedFrame = frame;
    sync(beforeStep);
    flush();
  } else if (partial) {
    // This frame's sync went only round a region: what it left behind follows now.
    partial = false;
    catchUp(beforeStep);
    flush();
  }
}

void PhysicsWorld::Impl::prepareAround(const Region& around) {
  flush();
  const uint64_t frame = rt.clock().frameCount;
  if (frame != syncedFrame) {
    syncedFrame = frame;
    // Grown by a margin, so that the queries that follow in the frame (the next moves of the same
    // controller) find what they need already there.
    const btVector3 margin(kRegionMargin, kRegionMargin, kRegionMargin);
    const Region grown{around.lo - margin, around.hi + margin};
    sync(false, &grown);
    flush();
  } else if (partial && !holds(region.lo, region.hi, around.lo, around.hi)) {
    partial = false;
    catchUp(false);
    flush();
  }
}

void PhysicsWorld::Impl::writeBack(bool afterStep) {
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
  // Triggers riding on bodies that moved follow at once. A member sits on its body's object or below
  // it with no other body between, so it can have moved only if its body's transform did.
  if (!Transform::anyChangedSince(syncEpoch)) return;
  for (auto& ptr : bodies) {
    if (!ptr->body->transform().changedSince(syncEpoch)) continue;
    for (ColliderEntry* e : ptr->members) {
      if (!e->object || !e->placed || !e->transform->changedSince(syncEpoch)) continue;
      readPose(*e);
      e->object->setWorldTransform(bt(e->frame.position, e->frame.rotation));
      world.updateSingleAabb(e->object.get());
    }
  }
}

void PhysicsWorld::controllerMoved(CharacterController& c) {
  ColliderEntry* e = c.entry_;
  if (!e || !e->placed || !e->object) return;
  impl_->refilter();
  impl_->readPose(*e);
  e->object->setWorldTransform(bt(e->frame.position, e->frame.rotation));
  impl_->world.updateSingleAabb(e->object.get());
}

}  // namespace engine
