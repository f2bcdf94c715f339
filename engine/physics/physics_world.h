#pragma once
// The physics world of a runtime (a service, created on first use). It steps once per fixed step in
// the Simulate phase, writes dynamic bodies back to their transforms, follows the transforms of static
// and kinematic colliders, then delivers trigger and contact events to enabled components of both
// sides. Bullet stays inside the world's own files (engine/physics/internal/world_impl.h and the
// world_*.cpp files that define it).
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigid_body.h"

namespace engine {

class CharacterController;
class Collider;

// What a query may hit.
struct QueryFilter {
  LayerMask mask = LayerMask::everything();
  bool hitTriggers = false;
  const Collider* exclude = nullptr;
  int collidesWithLayer = -1;  // when set, only layers that collide with this one (collision matrix)
};

// A hit of a sweep or a ray: `fraction` of the motion travelled.
struct SweepHit {
  float fraction = 1;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  Collider* collider = nullptr;
};

// A penetration of a probe shape: move it by `normal` x `depth` to get out.
struct Penetration {
  Vec3 normal{0, 0, 0};
  float depth = 0;
  Collider* collider = nullptr;
};

class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;

  static PhysicsWorld& of(Runtime& rt) { return rt.service<PhysicsWorld>(); }

  // Membership, from the components' activation hooks and destructors.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);

  // One physics step of `dt` seconds with its events.
  void step(float dt);
  // Brings the world up to date with membership and transforms; `force` re-reads every transform.
  void prepare(bool force);
  // The same for a query that reaches no further than the box from `lo` to `hi`: between steps, the
  // kinematic movers that cannot reach into it are left for the next query or step that needs them.
  void prepareAround(const Vec3& lo, const Vec3& hi);

  // Queries (the world prepares itself first).
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& f, RaycastHit* hit);
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     const QueryFilter& f);
  // Sweeps a sphere (a == b) or a capsule between end-sphere centres a and b by `motion`.
  bool sweep(const Vec3& a, const Vec3& b, float radius, const Vec3& motion, const QueryFilter& f, SweepHit* hit);
  std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, const QueryFilter& f);
  std::vector<Penetration> capsulePenetrations(const Vec3& a, const Vec3& b, float radius, const QueryFilter& f);
  // Far enough to reach every collider from `origin`: what an unlimited query travels.
  float reachFrom(const Vec3& origin) const;
  RaycastHit hitFor(Collider& c, const Vec3& point, const Vec3& normal, float distance) const;

  // A controller moved itself: its collision object follows at once.
  void controllerMoved(CharacterController& c);

  // Rigid-body state, for RigidBody.
  Vec3 velocity(const RigidBody& b) const;
  void setVelocity(RigidBody& b, const Vec3& v);
  Vec3 angularVelocity(const RigidBody& b) const;
  void setAngularVelocity(RigidBody& b, const Vec3& w);
  void applyForce(RigidBody& b, const Vec3& force, const Vec3* position, ForceMode mode);
  Vec3 centreOfMass(const RigidBody& b);
  void setSleeping(RigidBody& b, bool sleeping);
  bool isSleeping(const RigidBody& b) const;
  RigidBody* ownerOf(const Collider& c);

  // Counts, for tests and benchmarks.
  size_t colliderCount() const;
  size_t bodyCount() const;
  // Pairs of collision objects the broadphase keeps (those the collision matrix rules out are none).
  size_t pairCount() const;
  // Colliders and bodies whose transforms the last sync looked at: only those that moved.
  size_t followedLastSync() const;

 private:
  // Brings a body whose kinematic flag changed since the last sync up to date at once.
  void takeKinematicChange(RigidBody& b);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
