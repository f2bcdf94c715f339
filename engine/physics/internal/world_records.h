#pragma once
// What the physics world keeps per collider and per body, and the conversions between our math and
// Bullet's. Only the physics world's own files include this.
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/settings.h"

namespace engine {

struct BodyEntry;

// The user pointer of every collision object the world owns: a standalone collider (static, trigger,
// controller) or the compound of a rigid body.
struct ObjectTag {
  ColliderEntry* collider = nullptr;
  BodyEntry* body = nullptr;  // the compound's body, or the owner of a standalone trigger
};

struct ColliderEntry {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's own
  size_t index = 0;                      // in PhysicsWorld::Impl::colliders
  BodyEntry* owner = nullptr;
  bool ownerKnown = false;
  bool placed = false;
  bool queued = false;  // in PhysicsWorld::Impl::dirty
  bool behind = false;  // in PhysicsWorld::Impl::behindColliders
  bool controller = false;
  bool trigger = false;
  // A compound child on its body's own object: it moves with the body's pose and is followed with it
  // (its frame is read afresh when the compound is rebuilt).
  bool rides = false;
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
  size_t index = 0;  // in PhysicsWorld::Impl::bodies
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderEntry*> members;  // every collider it owns
  std::vector<ColliderEntry*> solids;   // compound children, in child order
  ObjectTag tag;
  bool dirty = true;
  bool queued = false;
  bool behind = false;  // in PhysicsWorld::Impl::behindBodies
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

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 gv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat gq(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform bt(const Vec3& p, const Quat& q) { return btTransform(bt(q), bt(p)); }

// The broadphase group of a layer (none for a layer out of range).
inline int layerGroup(int layer) { return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0; }

inline bool sameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

inline ObjectTag* tagOf(const btCollisionObject* o) {
  return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr;
}

inline ColliderEntry* entryOfShape(const btCollisionShape* s) {
  return s ? static_cast<ColliderEntry*>(s->getUserPointer()) : nullptr;
}

// The collider a hit on `tag` at compound child `child` belongs to.
inline ColliderEntry* resolve(const ObjectTag* tag, int child) {
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  const auto& solids = tag->body->solids;
  if (child >= 0 && static_cast<size_t>(child) < solids.size()) return solids[static_cast<size_t>(child)];
  return solids.size() == 1 ? solids[0] : nullptr;
}

// The pose of a collider's shape relative to its body's pose.
inline btTransform relativeTo(const btTransform& body, const ShapeFrame& f) {
  return body.inverse() * bt(f.position, f.rotation);
}

}  // namespace engine
