#pragma once
// Colliders: the shapes of scene objects in the physics world. A collider on an object or on one of
// its children belongs to the nearest rigid body up the hierarchy (its owner) and moves with it;
// without an owner it is static and follows its transform. Disabled colliders and colliders of
// inactive objects take part in nothing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct ColliderEntry;

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool contains(const Vec3& p) const;
};

// A contact that began in the last physics step, seen from one of the two colliders.
struct Contact {
  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;  // the collider of the receiving side
  RigidBody* rigidBody = nullptr;    // the other collider's rigid body, if any
  Vec3 point{0, 0, 0};               // first contact point, on the other collider's surface
  Vec3 normal{0, 0, 0};              // points from the other collider towards this one
  Vec3 impulse{0, 0, 0};             // total impulse the step applied to this side
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's local frame, before the object's scale.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};                           // box
  float radius = 0.5f;                          // sphere, capsule
  float height = 2.0f;                          // capsule, end to end
  int direction = 1;                            // capsule axis: 0 x, 1 y, 2 z
  bool upright = false;                         // ignores the object's rotation and scale (character controllers)
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* indices = nullptr;
  friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

class Collider : public Component {
 public:
  GW_REFLECT(Collider);
  ~Collider() override;

  Vec3 center{0, 0, 0};
  bool isTrigger = false;

  // The rigid body this collider belongs to, or null for a static collider.
  RigidBody* attachedRigidBody() const;
  // The world-space box around the collider.
  Bounds bounds() const;
  // Appends the collider's surface as world-space triangles, three points a, b, c each with
  // cross(b - a, c - a) pointing outwards: boxes and meshes exactly, spheres and capsules coarsely.
  void appendWorldTriangles(std::vector<Vec3>& out) const;

  virtual ShapeDesc shape() const = 0;

  void activated() override;
  void deactivated() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderEntry* entry_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  GW_REFLECT(BoxCollider);
  Vec3 size{1, 1, 1};
  ShapeDesc shape() const override;
};

class SphereCollider : public Collider {
 public:
  GW_REFLECT(SphereCollider);
  float radius = 0.5f;
  ShapeDesc shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  GW_REFLECT(CapsuleCollider);
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z
  ShapeDesc shape() const override;
};

// A triangle mesh. Without a rigid body it is an exact static mesh; under a rigid body it collides as
// the convex hull of its vertices. The mesh is read when the collider is enabled: after changing the
// lists, disable and enable it again.
class MeshCollider : public Collider {
 public:
  GW_REFLECT(MeshCollider);
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
  ShapeDesc shape() const override;
};

// The local-to-world frame a collider's shape is placed in: translation and rotation, with the
// object's scale kept apart for the shape's dimensions.
struct ShapeFrame {
  Vec3 position{0, 0, 0};  // of the shape's centre
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};
ShapeFrame shapeFrameOf(const Collider& collider, const ShapeDesc& desc);
// Whether `desc`, a shape the collider gave, still describes its fields: what comparing it with a new
// `shape()` tells, without building one (the world asks this of every collider at each sync).
bool describes(const Collider& collider, const ShapeDesc& desc);

// A shape's dimensions after scaling: boxes scale per axis, spheres by the largest scale, capsules
// by the largest scale across their axis (radius) and along it (height).
struct ScaledShape {
  Vec3 half{0.5f, 0.5f, 0.5f};  // box half extents
  float radius = 0.5f;          // sphere, capsule
  float straight = 0;           // capsule: length of the part between the end spheres
  int axis = 1;                 // capsule
};
ScaledShape scaledShape(const ShapeDesc& desc, const Vec3& scale);

}  // namespace engine
