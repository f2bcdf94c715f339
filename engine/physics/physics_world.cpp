/*
 * Builds Bullet's world, runs its steps and ties it to the runtime's phases. In the simulate
 * phase, a step brings the scene into Bullet, advances it, writes poses back, then collects and
 * delivers pair events. The systems phase writes bodies back once more, between steps. The public
 * methods forward to Impl, which owns all Bullet objects and records.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/collider.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/settings.h"

namespace engine {

PhysicsWorld::Impl::Impl(Runtime& r) : rt(r) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Bullet then refreshes the bounds of active objects only, so moving a static or sleeping one
  // needs its bounds updated explicitly.
  world.setForceUpdateAllAabbs(false);
  // A moving object's broadphase box reaches a size of itself ahead along its motion, so that walking
  // zombies refit the tree (and look for new neighbours) every few dozen steps instead of every other.
  broadphase.setVelocityPrediction(1.0f);
  world.getDispatchInfo().m_useContinuous = true;
  gravity = physicsSettings().gravity;
  world.setGravity(bt(gravity));
  matrix = physicsSettings().collisionMatrix;
  // The dispatcher looks up by ordered shape types, so each mixed pair is registered both ways
  // round. Each function took Bullet's general one from `config` on construction, as its fallback.
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox);
  dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &compoundBox);
  dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &compoundSphere);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &boxCompound);
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &sphereCompound);
  // These two callbacks are Bullet globals, shared by every world in the process.
  gCompoundChildShapePairCallback = &childPairCollides;
  gCompoundCompoundChildShapePairCallback = &childPairCollides;
}

// Members die in reverse order, so the records would free their objects before `world`, which
// would still point at them; they leave it here first.
PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies)
    if (b->inWorld) world.removeRigidBody(b->rb.get());
  for (auto& c : colliders)
    if (c->object && c->placed) world.removeCollisionObject(c->object.get());
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == 0) return;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    const btTransform& now = body->getWorldTransform();
    const btTransform& before = body->getInterpolationWorldTransform();
    // A body with a motion state takes the general path, which reads its pose from there.
    // Otherwise, going from x = 2 to x = 2.1 in 0.02 s gives a velocity of 5.
    if (!body->getMotionState() && now.getBasis() == before.getBasis()) {
      const btVector3 velocity = (now.getOrigin() - before.getOrigin()) / timeStep;
      body->setLinearVelocity(velocity);
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setInterpolationLinearVelocity(velocity);
      body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
      // Becomes `before` in the next step; left stale, the next velocity would span two steps.
      body->setInterpolationWorldTransform(now);
    } else {
      body->saveKinematicState(timeStep);
    }
  }
}

void PhysicsWorld::Impl::step(float dt) {
  if (colliders.empty() && bodies.empty()) return;
  prepare(true, true);
  const Vec3 g = physicsSettings().gravity;
  if (g != gravity) {
    gravity = g;
    world.setGravity(bt(g));
  }
  // Taken after prepare, so that interpolation starts from poses the scene has just set, and
  // before the simulation overwrites them.
  for (auto& b : bodies)
    if (b->inWorld && !b->kinematic) b->previous = b->rb->getWorldTransform();
  // Zero substeps makes Bullet take a single step of exactly `dt`, with no time carried over.
  world.stepSimulation(dt, 0, dt);
  writeBack(true);
  collectEvents();
  deliver(events);
}

// ---- the service --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& rt) : impl_(std::make_unique<Impl>(rt)) {
  rt.addPhaseCallback(Phase::Simulate, [this, &rt] { step(rt.clock().fixedDeltaTime); });
  rt.addPhaseCallback(Phase::Systems, [this] { impl_->writeBack(false); });
}

// Components may outlive the world, so their pointers into it are cleared while the records still
// exist.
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

void PhysicsWorld::step(float dt) { impl_->step(dt); }
void PhysicsWorld::prepare(bool force) { impl_->prepare(force); }
void PhysicsWorld::prepareAround(const Vec3& lo, const Vec3& hi) {
  // Contact tests reach a little past the shapes they test.
  const btVector3 margin(0.1f, 0.1f, 0.1f);
  // The corners may come in any order: (1,0,0) and (0,2,1) give a box from (-0.1,-0.1,-0.1) to
  // (1.1,2.1,1.1).
  impl_->prepareAround({bt(glm::min(lo, hi)) - margin, bt(glm::max(lo, hi)) + margin});
}
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::pairCount() const {
  return static_cast<size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}
size_t PhysicsWorld::followedLastSync() const { return impl_->followed; }

}  // namespace engine
