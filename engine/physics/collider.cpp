/*
 * Turns collider components into world-space geometry. Each class's shape() gives an unscaled
 * description, shapeFrameOf() places it in the world and scaledShape() applies the object's scale
 * to its dimensions; bounds() and appendWorldTriangles() run these three in that order and then
 * branch on the kind. The code here only reads world_, the link to the physics world, and uses it
 * to choose where an owner is looked up and whether there is anything to remove.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

// The faces count as inside, so a box with zero extents still contains its own centre.
bool Bounds::contains(const Vec3& p) const {
  const Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

GW_DEFINE_TYPE(Collider) {
  t.field("center", &Collider::center);
  t.field("isTrigger", &Collider::isTrigger);
}
GW_DEFINE_TYPE(BoxCollider) {
  t.base<Collider>();
  t.field("size", &BoxCollider::size);
}
GW_DEFINE_TYPE(SphereCollider) {
  t.base<Collider>();
  t.field("radius", &SphereCollider::radius);
}
GW_DEFINE_TYPE(CapsuleCollider) {
  t.base<Collider>();
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}
GW_DEFINE_TYPE(MeshCollider) {
  t.base<Collider>();
  t.field("vertices", &MeshCollider::vertices);
  t.field("indices", &MeshCollider::indices);
}

// The derived part is already destroyed here, so removal on this path must not call shape(), which
// is pure virtual in Collider.
Collider::~Collider() {
  if (world_) world_->removeCollider(*this);
}

void Collider::activated() { PhysicsWorld::of(Runtime::current()).addCollider(*this); }
void Collider::deactivated() {
  if (world_) world_->removeCollider(*this);
}

RigidBody* Collider::attachedRigidBody() const {
  // The world's answer comes first; the hierarchy is searched only while the collider has no
  // world.
  if (world_) return world_->ownerOf(*this);
  // A character controller has no owner even when a parent carries a rigid body.
  if (dynamic_cast<const CharacterController*>(this)) return nullptr;
  return object().getComponentInParent<RigidBody>();
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.center = center;
  d.size = size;
  return d;
}

ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  d.center = center;
  d.radius = radius;
  return d;
}

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}

ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Mesh;
  d.center = center;
  // These point into the collider itself, so the description must not outlive it, and comparing
  // two descriptions compares the lists' addresses, not their contents.
  d.vertices = &vertices;
  d.indices = &indices;
  return d;
}

// `d` must come from this collider's own shape(): the casts below are unchecked, and a description
// from another class would make them undefined behaviour.
bool describes(const Collider& c, const ShapeDesc& d) {
  // The kind of a shape a collider gave tells its class, which never changes: only the fields that
  // class's shape() reads are compared.
  if (c.center != d.center) return false;
  switch (d.kind) {
    case ShapeKind::Box:
      return static_cast<const BoxCollider&>(c).size == d.size;
    case ShapeKind::Sphere:
      return static_cast<const SphereCollider&>(c).radius == d.radius;
    case ShapeKind::Capsule:
      // Two classes give capsules, and `upright` tells them apart. A controller's direction is not
      // compared because its shape() always writes 1.
      if (d.upright) {
        const auto& cc = static_cast<const CharacterController&>(c);
        return cc.radius == d.radius && cc.height == d.height;
      } else {
        const auto& k = static_cast<const CapsuleCollider&>(c);
        return k.radius == d.radius && k.height == d.height && k.direction == d.direction;
      }
    case ShapeKind::Mesh:
      return true;  // its lists are read when it is enabled
  }
  return false;
}

ShapeFrame shapeFrameOf(const Collider& collider, const ShapeDesc& desc) {
  const Transform& t = collider.transform();
  ShapeFrame f;
  if (desc.upright) {
    // The centre is added along world axes, and rotation and scale keep their identity defaults.
    // An object at (0, 3, 0) with centre (0, 1, 0) gives (0, 4, 0) however it is turned or scaled.
    f.position = t.position() + desc.center;
    return f;
  }
  f.position = t.transformPoint(desc.center);
  f.rotation = t.rotation();
  f.scale = t.lossyScale();
  return f;
}

ScaledShape scaledShape(const ShapeDesc& d, const Vec3& scale) {
  // Mirroring scales are negative; dimensions need only their size.
  const Vec3 s = glm::abs(scale);
  ScaledShape out;
  // The floor keeps a flat or zero-scaled box from having no thickness.
  out.half = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(1e-4f));
  if (d.kind == ShapeKind::Sphere) {
    out.radius = std::max(d.radius * std::max(s.x, std::max(s.y, s.z)), 1e-4f);
  } else if (d.kind == ShapeKind::Capsule) {
    // Clamped because the axis indexes vectors and matrix columns from here on.
    out.axis = std::clamp(d.direction, 0, 2);
    const int a = out.axis;
    const float across = a == 0 ? std::max(s.y, s.z) : a == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    out.radius = std::max(d.radius * across, 1e-4f);
    // Height includes both end caps. Radius 0.5, height 2 along y and scale (2, 3, 1) give radius
    // 1 and straight 2 * 3 - 2 = 4. A capsule shorter than its diameter gets 0 and becomes a
    // sphere.
    out.straight = std::max(d.height * s[a] - 2 * out.radius, 0.0f);
  }
  return out;
}

namespace {

// The local axis unit vectors of a capsule: along its axis, and two across it.
void capsuleBasis(int axis, Vec3& along, Vec3& u, Vec3& v) {
  along = Vec3(0);
  along[axis] = 1;
  u = Vec3(0);
  u[(axis + 1) % 3] = 1;
  v = Vec3(0);
  v[(axis + 2) % 3] = 1;
}

// Appends triangle (a, b, c) wound counter-clockwise seen from outside a convex shape around `inside`.
void addOutward(std::vector<Vec3>& out, const Vec3& inside, Vec3 a, Vec3 b, Vec3 c) {
  // The normal's length is twice the triangle's area, and its sign against the direction from
  // `inside` to the centroid tells whether the winding must be flipped.
  const Vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, n) < 1e-12f) return;  // degenerate (at the poles)
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(b, c);
  out.insert(out.end(), {a, b, c});
}

// A capsule (a sphere when `straight` is 0) as rings of 8 points between its poles.
void appendCapsule(std::vector<Vec3>& out, const ShapeFrame& f, float radius, float straight, int axis) {
  constexpr int kSegments = 8;
  constexpr int kQuarter = 3;
  Vec3 along, u, v;
  capsuleBasis(axis, along, u, v);
  // Each half contributes four rings, 30 degrees apart, so the equator appears twice: the band
  // between the two copies is the straight part. In a sphere the copies coincide and addOutward()
  // drops that band's triangles.
  std::vector<std::pair<float, float>> rings;  // offset along the axis, ring radius
  for (int k = 0; k <= kQuarter; ++k) {
    const float phi = glm::radians(-90.0f + 90.0f * static_cast<float>(k) / kQuarter);
    rings.emplace_back(-straight * 0.5f + radius * std::sin(phi), radius * std::cos(phi));
  }
  for (int k = 0; k <= kQuarter; ++k) {
    const float phi = glm::radians(90.0f * static_cast<float>(k) / kQuarter);
    rings.emplace_back(straight * 0.5f + radius * std::sin(phi), radius * std::cos(phi));
  }
  auto point = [&](size_t ring, int seg) {
    const float theta = glm::two_pi<float>() * static_cast<float>(seg) / kSegments;
    const Vec3 local = along * rings[ring].first + (u * std::cos(theta) + v * std::sin(theta)) * rings[ring].second;
    return f.position + f.rotation * local;
  };
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < kSegments; ++s) {
      // For the last segment, s + 1 is 8, a full turn, which closes the ring.
      const Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      addOutward(out, f.position, a, b, c);
      addOutward(out, f.position, a, c, d);
    }
  }
}

}  // namespace

void Collider::appendWorldTriangles(std::vector<Vec3>& out) const {
  const ShapeDesc d = shape();
  const ShapeFrame f = shapeFrameOf(*this, d);
  const ScaledShape s = scaledShape(d, f.scale);
  switch (d.kind) {
    case ShapeKind::Box: {
      const Transform& t = transform();
      auto corner = [&](int i) {
        // Corner 5 is binary 101, so its sign is (+1, -1, +1).
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        return t.transformPoint(d.center + sign * d.size * 0.5f);
      };
      // Each face as a quad of corner numbers (bit 0 = +x, bit 1 = +y, bit 2 = +z).
      static constexpr int kFaces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
      // Corners go through the whole transform, which may mirror them, so the winding is settled
      // against the transformed centre and not by the order in the table.
      const Vec3 inside = t.transformPoint(d.center);
      for (const auto& q : kFaces) {
        addOutward(out, inside, corner(q[0]), corner(q[1]), corner(q[2]));
        addOutward(out, inside, corner(q[0]), corner(q[2]), corner(q[3]));
      }
      break;
    }
    case ShapeKind::Sphere:
      appendCapsule(out, f, s.radius, 0, 1);
      break;
    case ShapeKind::Capsule:
      appendCapsule(out, f, s.radius, s.straight, s.axis);
      break;
    case ShapeKind::Mesh: {
      const Transform& t = transform();
      const auto& verts = *d.vertices;
      const auto& idx = *d.indices;
      const int n = static_cast<int>(verts.size());
      // One or two indices left over at the end are ignored: eight indices give two triangles.
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A triangle with any index outside the vertex list is skipped whole, so the lookup below
        // stays in range.
        if (std::any_of(idx.begin() + static_cast<long>(i), idx.begin() + static_cast<long>(i) + 3,
                        [n](int k) { return k < 0 || k >= n; }))
          continue;
        // The listed order is kept; addOutward()'s test holds only for convex shapes.
        for (size_t k = 0; k < 3; ++k)
          out.push_back(t.transformPoint(d.center + verts[static_cast<size_t>(idx[i + k])]));
      }
      break;
    }
  }
}

Bounds Collider::bounds() const {
  const ShapeDesc d = shape();
  const ShapeFrame f = shapeFrameOf(*this, d);
  const ScaledShape s = scaledShape(d, f.scale);
  Bounds b;
  b.center = f.position;
  // Column i of this matrix is the shape's local axis i in world space.
  const glm::mat3 r = glm::mat3_cast(f.rotation);
  switch (d.kind) {
    case ShapeKind::Box:
      // Sums how far each rotated half extent reaches along world axis i. A box with half extents
      // of 1 turned 45 degrees about y reaches about 1.414 along x and z, and 1 along y.
      for (int i = 0; i < 3; ++i)
        b.extents[i] = std::abs(r[0][i]) * s.half.x + std::abs(r[1][i]) * s.half.y + std::abs(r[2][i]) * s.half.z;
      break;
    case ShapeKind::Sphere:
      b.extents = Vec3(s.radius);
      break;
    case ShapeKind::Capsule:
      // The half segment projected on each world axis, plus the radius all round: straight 4 and
      // radius 1 along an unrotated y give (1, 3, 1).
      b.extents = glm::abs(r[s.axis]) * (s.straight * 0.5f) + Vec3(s.radius);
      break;
    case ShapeKind::Mesh: {
      // An empty mesh keeps zero extents at the frame's position; going on would combine the
      // infinities below into NaN.
      if (d.vertices->empty()) break;
      const Transform& t = transform();
      Vec3 lo(kInfinity), hi(-kInfinity);
      // Takes in every vertex, including those no triangle uses.
      for (const Vec3& v : *d.vertices) {
        const Vec3 p = t.transformPoint(d.center + v);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      // Replaces the frame's position, since vertices need not lie evenly around `center`.
      b.center = (lo + hi) * 0.5f;
      b.extents = (hi - lo) * 0.5f;
      break;
    }
  }
  return b;
}

}  // namespace engine
