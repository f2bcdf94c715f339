#pragma once
// Scene queries: rays, sphere and capsule sweeps, sphere overlaps. Directions need not be unit length;
// a zero direction hits nothing. Queries see the poses of the last physics step, or of the first query
// of the frame, whichever is later (syncTransforms() catches up at once).
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/math/math.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // the collider's owner
  Transform* transform = nullptr;  // the owner's transform, else the collider's own
};

// Whether a query sees trigger colliders.
enum class TriggerHits { UseSetting, Ignore, Collide };

namespace physics {

// Every layer but the ignore-ray-cast one.
LayerMask defaultQueryMask();

bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
             LayerMask mask = defaultQueryMask(), TriggerHits triggers = TriggerHits::UseSetting);
// Every collider along the ray, nearest first.
std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                   LayerMask mask = defaultQueryMask(), TriggerHits triggers = TriggerHits::UseSetting);
// Sweeps a sphere; `distance` is how far it travelled. Colliders it starts in are not hit.
bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                float maxDistance = kInfinity, LayerMask mask = defaultQueryMask(),
                TriggerHits triggers = TriggerHits::UseSetting);
// Sweeps a capsule between the centres `point1` and `point2` of its end spheres.
bool capsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                 float maxDistance = kInfinity, LayerMask mask = defaultQueryMask(),
                 TriggerHits triggers = TriggerHits::UseSetting);
// Colliders touching or inside the sphere, each once.
std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, LayerMask mask = LayerMask::everything(),
                                     TriggerHits triggers = TriggerHits::UseSetting);

// Moves every collider and body to its transform's current pose now.
void syncTransforms();

}  // namespace physics
}  // namespace engine
