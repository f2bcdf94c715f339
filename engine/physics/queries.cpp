/*
 * Answers scene queries against the physics world of the current runtime. The casts and the
 * overlap pack their layer mask and trigger choice into a QueryFilter and pass it to the world;
 * sphere and capsule casts share one helper, which turns a direction and length into a motion and
 * the swept fraction back into a distance.
 */
#include "engine/physics/queries.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/settings.h"

namespace engine::physics {
namespace {

QueryFilter filterOf(LayerMask mask, TriggerHits triggers) {
  QueryFilter f;
  f.mask = mask;
  // UseSetting is resolved on each call, so a changed setting counts from the next query on.
  f.hitTriggers =
      triggers == TriggerHits::Collide || (triggers == TriggerHits::UseSetting && physicsSettings().queriesHitTriggers);
  return f;
}

PhysicsWorld& world() { return PhysicsWorld::of(Runtime::current()); }

bool cast(const Vec3& a, const Vec3& b, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
          LayerMask mask, TriggerHits triggers) {
  const float len = glm::length(direction);
  // The negated test also refuses a NaN distance, which `maxDistance <= 0` would let through.
  if (len < 1e-12f || !(maxDistance > 0)) return false;
  PhysicsWorld& w = world();
  w.prepare(false);  // new colliders count towards how far an unlimited sweep reaches
  const Vec3 dir = direction / len;
  // Caps an unlimited cast at the world's reach from the midpoint of a and b, so the motion handed
  // to the sweep stays finite.
  const float dist = std::min(maxDistance, w.reachFrom((a + b) * 0.5f));
  SweepHit h;
  if (!w.sweep(a, b, radius, dir * dist, filterOf(mask, triggers), &h)) return false;
  // A sweep of 40 that stops at fraction 0.25 reports a distance of 10.
  if (hit) *hit = w.hitFor(*h.collider, h.point, h.normal, h.fraction * dist);
  return true;
}

}  // namespace

LayerMask defaultQueryMask() { return LayerMask{~(1u << kIgnoreRaycastLayer)}; }

bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, LayerMask mask,
             TriggerHits triggers) {
  return world().raycast(origin, direction, maxDistance, filterOf(mask, triggers), hit);
}

std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                   TriggerHits triggers) {
  return world().raycastAll(origin, direction, maxDistance, filterOf(mask, triggers));
}

bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
                LayerMask mask, TriggerHits triggers) {
  return cast(origin, origin, radius, direction, hit, maxDistance, mask, triggers);
}

bool capsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction, RaycastHit* hit,
                 float maxDistance, LayerMask mask, TriggerHits triggers) {
  return cast(point1, point2, radius, direction, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, LayerMask mask, TriggerHits triggers) {
  return world().overlapSphere(centre, radius, filterOf(mask, triggers));
}

void syncTransforms() { world().prepare(true); }

}  // namespace engine::physics
