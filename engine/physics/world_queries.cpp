/*
 * Answers spatial questions about the physics world through Bullet callbacks. A query first calls
 * prepare or prepareAround, then builds a callback holding the filter, lets Bullet or nearestFirst
 * run it, and turns what it collected into engine results. Filtering happens twice: needsCollision
 * rejects whole proxies cheaply, then addSingleResult resolves the object and child index to a
 * ColliderEntry and applies the full filter, because children of one body can differ in layer. In
 * single-hit rays and in sweeps, m_closestHitFraction carries the nearest hit so far and cuts off
 * farther work.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/settings.h"

// Queries: rays (nearest first through the broadphase trees), sphere and capsule sweeps, overlaps
// and penetrations of probe shapes, with the filter of what they may hit.

namespace engine {

namespace {

// Final say on one collider, run on resolved hits as well as on standalone proxies, so a null
// entry simply fails. A negative collidesWithLayer switches the layer matrix test off; the mask
// test applies either way.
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
  // For a body this only asks whether it has any solids. Its children are judged one by one later,
  // when addSingleResult passes the resolved entry to passes().
  const auto* tag = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!tag) return false;
  if (tag->collider) return passes(tag->collider, f);
  return tag->body && !tag->body->solids.empty();
}

// Collects ray hits in one of two modes: nearest only, where each accepted hit shortens the ray,
// or collectAll, where the ray keeps its full length and nothing is culled by distance.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const QueryFilter& f, bool all, const btVector3& from, const btVector3& to)
      : filter(f), collectAll(all), from(from), delta(to - from) {
    // Triangles hit from behind are ignored, so a ray starting inside a mesh can leave it without
    // a hit.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    // An axis the ray does not move along gets a huge inverse: the slab test below then rejects or
    // accepts the whole axis without a branch.
    for (int i = 0; i < 3; ++i) inverse[i] = std::abs(delta[i]) < 1e-12f ? 1e30f : 1 / delta[i];
  }
  // Culled by the proxy's box in the tree, which holds the object even when its bounds were last
  // refreshed a few frames ago.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!proxyPasses(proxy, filter)) return false;
    // Every box along the ray matters here, so the distance test below would gain nothing.
    if (collectAll) return true;
    const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
    return entry(box.Mins(), box.Maxs()) < m_closestHitFraction;
  }
  // Where the ray enters a box, as a fraction of the ray (> 1 when it misses).
  btScalar entry(const btVector3& lo, const btVector3& hi) const {
    // Per axis, a and b are the fractions at which the ray crosses the two box planes. Starting at
    // x = 0 with a delta of 10, a box from 2 to 4 gives 0.2 and 0.4. On an axis without movement
    // the fractions become huge: a start between the planes gives one negative and one positive,
    // which constrains nothing, while a start outside gives two of the same sign, which forces a
    // miss.
    const btVector3 a = (lo - from) * inverse, b = (hi - from) * inverse;
    btVector3 near = a, far = b;
    near.setMin(b);
    far.setMax(a);
    // The ray is inside the box from the last entry to the first exit, clamped to 0..1. A start
    // inside the box therefore enters at 0.
    const btScalar t0 = std::max(std::max(near.x(), near.y()), std::max(near.z(), btScalar(0)));
    const btScalar t1 = std::min(std::min(far.x(), far.y()), std::min(far.z(), btScalar(1)));
    // A miss returns 2, beyond any hit fraction, so callers need only one comparison against the
    // closest hit.
    return t0 <= t1 ? t0 : 2;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex; without shape info, -1
    // stands for no child.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = resolve(tagOf(r.m_collisionObject), child);
    // Returning the unchanged fraction tells Bullet to carry on as if nothing was hit, so a
    // filtered collider never hides one behind it. A fraction of 0 means the ray began in or on
    // the shape, which does not count.
    if (!passes(e, filter) || r.m_hitFraction <= 0) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({e, r.m_hitFraction, gv(n.normalized())});
    m_collisionObject = r.m_collisionObject;
    // With collectAll the fraction must stay as it was, or Bullet would drop hits beyond the first
    // one reported.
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
void nearestFirst(const GroupedBroadphase& broadphase, RayCallback& cb) {
  const btTransform from(btQuaternion::getIdentity(), cb.from);
  const btTransform to(btQuaternion::getIdentity(), cb.from + cb.delta);
  struct Item {
    const btDbvtNode* node;
    btScalar entry;
  };
  // Reused between calls to keep its capacity. Since it is shared per thread, a nested call would
  // wipe the items its outer call still has pending.
  thread_local std::vector<Item> stack;
  stack.clear();
  // The closest fraction carries over from tree to tree, so a hit in one prunes the next.
  for (const btDbvt* tree : broadphase.trees()) {
    if (!tree->m_root) continue;
    const btScalar t = cb.entry(tree->m_root->volume.Mins(), tree->m_root->volume.Maxs());
    if (t < cb.m_closestHitFraction) stack.push_back({tree->m_root, t});
    while (!stack.empty()) {
      const Item item = stack.back();
      stack.pop_back();
      // The item was checked when pushed, but a hit may have been found since. With children
      // entered at 0.3 and 0.6, a hit at 0.5 in the first discards the second here.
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

// Keeps only the nearest accepted hit of a moving convex shape; entry stays null while nothing has
// been hit.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  explicit SweepCallback(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, filter); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = resolve(tagOf(r.m_hitCollisionObject), child);
    // A sweep does not hit what it starts in.
    if (!passes(e, filter) || r.m_hitFraction <= 0) return m_closestHitFraction;
    // The entry check lets the first hit through even at a fraction of exactly 1, the starting
    // value of m_closestHitFraction.
    if (r.m_hitFraction >= m_closestHitFraction && entry) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    entry = e;
    normal = gv(n.normalized());
    // Despite its name, Bullet gives m_hitPointLocal in world space for convex sweeps, so it needs
    // no transform.
    point = gv(r.m_hitPointLocal);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  QueryFilter filter;
  ColliderEntry* entry = nullptr;
  Vec3 normal{0, 0, 0};
  Vec3 point{0, 0, 0};
};

// Gathers every contact point between a probe object and the world. One collider may appear
// several times, so callers merge or keep the repeats as they need.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
  ContactCallback(const QueryFilter& f, const btCollisionObject* probe) : filter(f), probe(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, filter); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may hand over the pair in either order. The side that is not the probe supplies the
    // child index and decides the normal's sign.
    const bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    ColliderEntry* e = resolve(tagOf(other->getCollisionObject()), probeFirst ? index1 : index0);
    // The small tolerance counts near-touching shapes as found. A gap of 0.00005 is kept with a
    // depth of -0.00005, which overlapSphere accepts and capsulePenetrations drops.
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
    // Ends this close give no usable direction, and dividing by len would blow up.
    if (len < 1e-6f) {
      shape = std::make_unique<btSphereShape>(radius);
      return;
    }
    // Bullet's capsule height runs between the cap centres, so len is passed without the radius.
    // Ends 2 apart with radius 0.5 make a capsule 3 long overall.
    shape = std::make_unique<btCapsuleShape>(radius, len);
    const Vec3 dir = axis / len;
    const btVector3 up(0, 1, 0);
    const btVector3 d = bt(dir);
    const btScalar dot = up.dot(d);
    // Bullet's capsule stands along y and must be turned onto the axis. Near straight down, the
    // cross product is almost zero and cannot be normalized, so a half turn about x is used; near
    // straight up, the identity rotation is kept.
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
  // Written as a negated comparison so that a NaN distance is refused too.
  if (len < 1e-12f || !(maxDistance > 0)) return false;
  const Vec3 dir = direction / len;
  // Capping by the world's extent keeps the end finite even for an infinite maxDistance.
  const Vec3 end = origin + dir * std::min(maxDistance, reachFrom(origin));
  prepareAround(glm::min(origin, end), glm::max(origin, end));
  const float dist = std::min(maxDistance, reachFrom(origin));  // what was brought up to date may reach further
  const btVector3 from = bt(origin), to = bt(origin + dir * dist);
  RayCallback cb(f, false, from, to);
  nearestFirst(impl_->broadphase, cb);
  if (cb.hits.empty()) return false;
  // Each closer hit was appended as it was found, so the list may hold several.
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
  // Measured after prepare, so that the bounds include what it updated.
  const float dist = std::min(maxDistance, reachFrom(origin));
  const btVector3 from = bt(origin), to = bt(origin + dir * dist);
  RayCallback cb(f, true, from, to);
  impl_->world.rayTest(from, to, cb);
  // Sorting first makes the first hit seen for a collider its nearest, which the duplicate check
  // below relies on.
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
  // A sweep without motion reports nothing, even when the probe overlaps something.
  if (glm::length(motion) < 1e-9f || !(radius > 0)) return false;
  // The box covers both ends before and after the motion, padded by the radius. A sphere of radius
  // 1 at the origin moving 5 along x gives -1 to 6 on x and -1 to 1 on y and z.
  const Vec3 lo = glm::min(glm::min(a, b), glm::min(a, b) + motion) - radius;
  const Vec3 hi = glm::max(glm::max(a, b), glm::max(a, b) + motion) + radius;
  prepareAround(lo, hi);
  const Probe probe(a, b, radius);
  SweepCallback cb(f);
  impl_->world.convexSweepTest(probe.shape.get(), probe.at(Vec3(0)), probe.at(motion), cb);
  if (!cb.entry) return false;
  if (hit) *hit = SweepHit{cb.m_closestHitFraction, cb.point, cb.normal, cb.entry->collider};
  return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& centre, float radius, const QueryFilter& f) {
  std::vector<Collider*> out;
  // Zero is allowed and becomes a tiny sphere below, a point test in effect; negative and NaN
  // radii find nothing.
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
  prepareAround(glm::min(a, b) - radius, glm::max(a, b) + radius);
  const Probe shape(a, b, radius);
  btCollisionObject probe;
  probe.setCollisionShape(shape.shape.get());
  probe.setWorldTransform(shape.at(Vec3(0)));
  ContactCallback cb(f, &probe);
  impl_->world.contactTest(&probe, cb);
  std::vector<Penetration> out;
  // Contact points are not merged per collider: each has its own normal and depth, so a collider
  // may be listed more than once.
  for (const auto& h : cb.found)
    if (h.depth > 0) out.push_back({h.normal, h.depth, h.entry->collider});
  return out;
}

// Gives a ray length that gets past everything in the broadphase from this origin, whatever the
// direction.
float PhysicsWorld::reachFrom(const Vec3& origin) const {
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  // Inverted bounds hold nothing to reach, so a short default length is returned.
  if (lo.x() > hi.x()) return 1.0f;
  // Takes the farther side on each axis, which gives the farthest corner. With bounds of -10 to 10
  // and an origin at x = 5, that is (15, 10, 10), about 20.6 long, plus 1 of slack.
  const Vec3 far = glm::max(glm::abs(gv(lo) - origin), glm::abs(gv(hi) - origin));
  return glm::length(far) + 1.0f;
}

RaycastHit PhysicsWorld::hitFor(Collider& c, const Vec3& point, const Vec3& normal, float distance) const {
  RaycastHit h;
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.collider = &c;
  h.rigidBody = c.entry_ && c.entry_->owner ? c.entry_->owner->body : nullptr;
  // A collider that belongs to a body reports the body's transform rather than its own.
  h.transform = h.rigidBody ? &h.rigidBody->transform() : &c.transform();
  return h;
}

}  // namespace engine
