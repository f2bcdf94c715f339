/*
 * Keeps one entry per collider and body and turns it into Bullet objects. Joining only creates and
 * queues an entry; place and rebuildBody do the building. A solid collider with an owning body
 * becomes a child of that body's compound, while triggers and ownerless colliders get a collision
 * object of their own. Entries own the shapes and objects, but Bullet and the queues hold bare
 * pointers, so removal clears those before the entry is freed. Velocity setters and forces flush
 * queued work first, so they act on the body as it is now.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/settings.h"

// Bodies and colliders: membership of the world, building shapes, placing colliders into their
// body's compound or into the world on their own, body settings and rigid-body state.

namespace engine {

namespace {

// Box and hull margins: small, so that queries see the true corners.
constexpr float kConvexMargin = 0.005f;

// Removes the entry at `index` by moving the last one into its place (entries know their index).
template <class Entry>
void swapRemove(std::vector<std::unique_ptr<Entry>>& list, size_t index) {
  // The last entry swaps with itself and is popped all the same. Popping frees the entry, so other
  // pointers to it must be gone by then.
  std::swap(list[index], list.back());
  list[index]->index = index;
  list.pop_back();
}

// Bullet damping that gives a velocity factor of 1 / (1 + drag * dt) per step.
float dampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  // Bullet multiplies velocity by (1 - damping)^dt each step, and the exponent 1 / dt cancels that
  // power. Drag 2 at dt 0.02 wants 1 / 1.04, about 0.96 per step, which takes a damping of about
  // 0.86.
  return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// ---- membership ----

void PhysicsWorld::Impl::queue(ColliderEntry& e) {
  if (e.queued) return;
  e.queued = true;
  dirty.push_back(&e);
}

void PhysicsWorld::Impl::queue(BodyEntry& b) {
  // Set even when the body is already listed, since rebuildBody may have cleared it in between;
  // the queued flag only keeps the pointer from being listed twice.
  b.dirty = true;
  if (b.queued) return;
  b.queued = true;
  dirtyBodies.push_back(&b);
}

// Wakes the bodies whose bounds touch `object`'s: something they may rest on moves or goes.
void PhysicsWorld::Impl::wakeAround(const btCollisionObject& object) {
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
void PhysicsWorld::Impl::unplace(ColliderEntry& e) {
  if (!e.placed) return;
  e.placed = false;
  if (e.object) {
    // Nothing rests on a trigger, so only solids wake their neighbours, and they do it while their
    // shape and pose can still be read.
    if (!e.trigger) wakeAround(*e.object);
    world.removeCollisionObject(e.object.get());
    e.object.reset();
  } else if (BodyEntry* b = e.owner) {
    // A compound child has no object of its own. The compound is laid out again without it, and
    // the body is queued because its inertia, sweep size and filter group depend on the solids
    // that remain.
    std::erase(b->solids, &e);
    rebuildChildren(*b);
    queue(*b);
  }
}

void PhysicsWorld::Impl::setOwner(ColliderEntry& e, BodyEntry* owner) {
  e.ownerKnown = true;
  if (owner == e.owner) return;
  // Unplacing finds the compound through e.owner, so it comes before the owner changes.
  unplace(e);
  if (e.owner) std::erase(e.owner->members, &e);
  e.owner = owner;
  if (owner) owner->members.push_back(&e);
  // A mesh is a hull under a body and triangles without one, so a new owner can call for a new
  // shape as well as a new place.
  queue(e);
}

BodyEntry* PhysicsWorld::Impl::findOwner(const ColliderEntry& e) const {
  if (e.controller) return nullptr;
  // The nearest body on the way up wins, starting at the collider's own object. A body without an
  // entry is not in the world and is passed over.
  for (const SceneObject* o = &e.collider->object(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* rb = dynamic_cast<RigidBody*>(c.get());
      if (rb && rb->entry_) return rb->entry_;
    }
  }
  return nullptr;
}

// ---- shapes and placement ----

void PhysicsWorld::Impl::buildShape(ColliderEntry& e) {
  const ShapeDesc& d = e.desc;
  const ScaledShape s = scaledShape(d, e.frame.scale);
  e.meshInterface.reset();
  switch (d.kind) {
    case ShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(bt(s.half));
      // Bullet takes the margin out of the box's half extents, so it must not exceed the smallest
      // one: half sizes 0.5, 0.5 and 0.002 get a margin of 0.002 instead of 0.005.
      box->setMargin(std::min(kConvexMargin, std::min(s.half.x, std::min(s.half.y, s.half.z))));
      e.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      e.shape = std::make_unique<btSphereShape>(s.radius);
      break;
    case ShapeKind::Capsule:
      // Bullet's capsules take the distance between the end-sphere centres, not the full height.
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
  // A body's tag names no collider, so inside a compound this pointer is what leads from a child
  // shape back to its entry.
  e.shape->setUserPointer(&e);
}

void PhysicsWorld::Impl::buildMesh(ColliderEntry& e, const Vec3& s) {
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
    // Drops triangles with an index outside the vertices. The loop bound also ignores a tail of
    // one or two indices, so 8 indices give two triangles.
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
  // The array refers to the entry's vertex and index vectors without copying them, so they must
  // stay unchanged for as long as this shape is in use.
  e.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(e.meshVertices.size() / 3), e.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshInterface.get(), true);
}

// Builds the shape and puts the collider into its body's compound or into the world on its own.
void PhysicsWorld::Impl::place(ColliderEntry& e) {
  // Comes first: unplace relies on the previous trigger flag, and Bullet must not hold the old
  // shape when buildShape replaces it.
  unplace(e);
  e.desc = e.collider->shape();
  e.controller = dynamic_cast<CharacterController*>(e.collider) != nullptr;
  e.trigger = e.collider->isTrigger && !e.controller;
  e.layer = e.collider->object().layer();
  readPose(e);
  buildShape(e);
  e.placed = true;
  e.rides = false;
  // A trigger cannot join the compound, because the no-contact flag covers a whole collision
  // object. With an owner it becomes a separate kinematic object instead.
  if (e.owner && !e.trigger) {
    e.rides = e.transform == &e.owner->body->transform();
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
  // Bullet stores only the pointer, so the tag lives in the entry.
  e.tag = ObjectTag{&e, e.owner};
  obj->setUserPointer(&e.tag);
  e.object = std::move(obj);
  ++placedSinceOptimize;
  const int group = layerGroup(e.layer);
  world.addCollisionObject(e.object.get(), group, maskOf(group));
}

void PhysicsWorld::Impl::rebuildChildren(BodyEntry& b) {
  btCompoundShape& c = *b.compound;
  while (c.getNumChildShapes() > 0) c.removeChildShapeByIndex(c.getNumChildShapes() - 1);
  // Children are stored relative to this pose: with an unrotated body at x = 10, a collider at x =
  // 12 becomes a child at x = 2.
  const btTransform pose = bodyPoseFromTransform(b);
  for (ColliderEntry* e : b.solids) {
    // The sync leaves the frames of children on the body's own object as they were placed (the body
    // carries them): read where they stand now. Their scale stays that of the shape as built.
    const ShapeFrame now = shapeFrameOf(*e->collider, e->desc);
    e->frame.position = now.position;
    e->frame.rotation = now.rotation;
    c.addChildShape(relativeTo(pose, e->frame), e->shape.get());
  }
  // Adding a child only grows the compound's bounds; this shrinks them after a removal.
  c.recalculateLocalAabb();
}

btTransform PhysicsWorld::Impl::bodyPoseFromTransform(const BodyEntry& b) {
  const Transform& t = b.body->transform();
  return bt(t.position(), t.rotation());
}

// Puts the body into the world with its current colliders and settings.
void PhysicsWorld::Impl::rebuildBody(BodyEntry& b) {
  btRigidBody& rb = *b.rb;
  // Bullet files a body by its flags, group and mask when it is added, so the body stays out while
  // they change.
  if (b.inWorld) world.removeRigidBody(&rb);
  b.inWorld = false;
  rebuildChildren(b);
  rb.setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(&b.empty) : b.compound.get());
  // Follows rebuildChildren because inertia and sweep size are read from the compound.
  applySettings(b, true);
  const Mat4& m = b.body->transform().localToWorld();
  // A transform that still equals the recorded matrix leaves the simulated pose alone; a changed
  // one moves the body there. The interpolation pose goes along, since Bullet derives a kinematic
  // body's velocity from the gap between the two and would read the jump as speed.
  if (!b.hasWritten || !sameMatrix(m, b.written)) {
    const btTransform pose = bodyPoseFromTransform(b);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    b.previous = pose;
    b.written = m;
    b.hasWritten = true;
  }
  const int group = groupOf(b);
  world.addRigidBody(&rb, group, maskOf(group));
  b.inWorld = true;
  b.dirty = false;
  writeOrderStale = true;
}

// Applies the body's settings; `full` also redoes mass and flags (which needs the body out of the
// world when kinematic changes).
void PhysicsWorld::Impl::applySettings(BodyEntry& b, bool full) {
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
      // Bullet takes a mass of zero as static, so a dynamic body keeps at least this much.
      const float mass = std::max(src.mass, 1e-4f);
      // Stands in when there are no solids to compute inertia from: a mass of 10 gives 1 about
      // each axis.
      btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
      if (!b.solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
      rb.setMassProps(mass, inertia);
      rb.setCollisionFlags(flags);
      // A body that was kinematic would otherwise never sleep again. The forced call is needed
      // because setActivationState does not leave this state.
      if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
      // Fast small bodies (bullets, shells) sweep instead of tunnelling through thin walls.
      if (!b.solids.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        // Half the thinnest side: a 1 x 1 x 0.2 box gives r = 0.1, so a step that moves it further
        // than 0.1 is swept with a sphere of radius 0.09.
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
      // Adding a dynamic body to the world resets its gravity to the world's unless this flag is
      // set, so flag and value change together. setGravity scales by the mass, which is why the
      // mass is set earlier.
      rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(bt(gravity));
    } else {
      rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(btVector3(0, 0, 0));
    }
  }
  const float dt = rt.clock().fixedDeltaTime;
  // The step length counts as a setting here because the damping value is computed from it.
  if (full || src.drag != b.drag || src.angularDrag != b.angularDrag || dt != b.dampingStep) {
    b.drag = src.drag;
    b.angularDrag = src.angularDrag;
    b.dampingStep = dt;
    rb.setDamping(dampingFor(b.drag, dt), dampingFor(b.angularDrag, dt));
  }
}

int PhysicsWorld::Impl::maskOf(int group) const {
  uint32_t mask = 0;
  // Joins the matrix rows of each layer in the group: a body with solids on layers 0 and 4 may
  // meet whatever either layer collides with. A body without solids has group 0 and so mask 0, and
  // meets nothing.
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (static_cast<uint32_t>(group) >> layer & 1u) mask |= matrix[static_cast<size_t>(layer)];
  return static_cast<int>(mask);
}

int PhysicsWorld::Impl::groupOf(const BodyEntry& b) const {
  int group = 0;
  for (const ColliderEntry* e : b.solids) group |= layerGroup(e->layer);
  return group;
}

void PhysicsWorld::Impl::refilter() {
  if (matrix == physicsSettings().collisionMatrix) return;
  // The copy is updated first because maskOf reads it, not the settings. Entries not in Bullet at
  // the moment get their mask when they are added.
  matrix = physicsSettings().collisionMatrix;
  auto update = [&](btBroadphaseProxy* proxy) {
    broadphase.setFilter(proxy, proxy->m_collisionFilterGroup, maskOf(proxy->m_collisionFilterGroup));
  };
  for (auto& c : colliders)
    if (c->object && c->placed) update(c->object->getBroadphaseHandle());
  for (auto& b : bodies)
    if (b->inWorld) update(b->rb->getBroadphaseHandle());
}

// ---- the service's membership calls ----

void PhysicsWorld::addCollider(Collider& c) {
  if (c.entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->transform = &c.transform();
  e->index = impl_->colliders.size();
  c.entry_ = e.get();
  c.world_ = this;
  // Nothing is built yet: the shape, pose, layer and trigger flag are read when the collider is
  // placed.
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
  // The entry is freed below, so no list may keep its pointer.
  std::erase(w.dirty, e);
  std::erase(w.behindColliders, e);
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
  // Hands over the velocities the component kept while outside the world; removeBody stores them
  // back.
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
    // Has to run before the body leaves, while its shape and pose are still at hand.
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
  // Only after the loop above, since unplacing a solid queues this body again.
  std::erase(w.dirtyBodies, b);
  std::erase(w.behindBodies, b);
  body.entry_ = nullptr;
  body.world_ = nullptr;
  swapRemove(w.bodies, b->index);
}

RigidBody* PhysicsWorld::ownerOf(const Collider& c) {
  // Owners are settled by the flush, so a collider that just joined or lost its body gets a
  // current answer.
  impl_->flush();
  return c.entry_ && c.entry_->owner ? c.entry_->owner->body : nullptr;
}

// ---- rigid-body state -----------------------------------------------------------------------------

Vec3 PhysicsWorld::velocity(const RigidBody& b) const { return gv(b.entry_->rb->getLinearVelocity()); }
Vec3 PhysicsWorld::angularVelocity(const RigidBody& b) const { return gv(b.entry_->rb->getAngularVelocity()); }

void PhysicsWorld::takeKinematicChange(RigidBody& b) {
  impl_->flush();
  // A body made dynamic (or kinematic) since the last sync takes velocities and forces as it is now.
  if (b.isKinematic != b.entry_->kinematic) impl_->rebuildBody(*b.entry_);
}

void PhysicsWorld::setVelocity(RigidBody& b, const Vec3& v) {
  takeKinematicChange(b);
  if (b.entry_->kinematic) return;
  b.entry_->rb->setLinearVelocity(bt(v));
  // Bullet does not move a sleeping body, so a new velocity has to wake it.
  b.entry_->rb->activate(true);
}

void PhysicsWorld::setAngularVelocity(RigidBody& b, const Vec3& w) {
  takeKinematicChange(b);
  if (b.entry_->kinematic) return;
  // Reads the component's flag, not the last applied one, so a freeze set since the last sync
  // already holds.
  b.entry_->rb->setAngularVelocity(bt(b.freezeRotation ? Vec3(0) : w));
  b.entry_->rb->activate(true);
}

void PhysicsWorld::applyForce(RigidBody& b, const Vec3& force, const Vec3* position, ForceMode mode) {
  takeKinematicChange(b);
  BodyEntry& e = *b.entry_;
  if (e.kinematic) return;
  btRigidBody& rb = *e.rb;
  const float mass = rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() : std::max(b.mass, 1e-4f);
  Vec3 f = force;
  // Bullet divides by the mass, so multiplying here cancels it: a velocity change of 3 on a mass
  // of 5 becomes an impulse of 15, which adds 3 again.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
  const bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  if (position) {
    // Bullet wants the offset from the centre of mass; a force off that point also turns the body.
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
    // Clears the motion, so that a body woken later starts from rest instead of resuming its old
    // speed.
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
