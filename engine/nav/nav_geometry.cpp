#include "engine/nav/nav_geometry.h"

#include <cmath>

namespace engine {

void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  points.push_back(a);
  points.push_back(b);
  points.push_back(c);
}

void NavGeometry::addBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation) {
  auto corner = [&](float x, float y, float z) {
    return center + rotation * Vec3(x * halfExtents.x, y * halfExtents.y, z * halfExtents.z);
  };
  // Each face: its outward axis and two in-plane axes; the quad is split in two triangles whose
  // winding is checked against the outward normal.
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    const Vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 c0 = n * side - u - v, c1 = n * side + u - v, c2 = n * side + u + v, c3 = n * side - u + v;
      Vec3 q[4] = {corner(c0.x, c0.y, c0.z), corner(c1.x, c1.y, c1.z), corner(c2.x, c2.y, c2.z),
                   corner(c3.x, c3.y, c3.z)};
      const Vec3 outward = rotation * (n * side);
      if (glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), outward) < 0) std::swap(q[1], q[3]);
      addTriangle(q[0], q[1], q[2]);
      addTriangle(q[0], q[2], q[3]);
    }
  }
  // With an upright axis the box is a prism over the rectangle of the other two.
  for (int a = 0; a < 3; ++a) {
    if (std::abs(glm::dot(rotation * axes[a], vec3::up)) < 0.999f) continue;
    const Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
    Solid s;
    for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      const Vec3 local = u * c.x + v * c.y;
      s.footprint.push_back(corner(local.x, local.y, local.z));
    }
    const float halfHeight = glm::dot(glm::abs(axes[a]), halfExtents);
    s.bottom = center.y - halfHeight;
    s.top = center.y + halfHeight;
    solids.push_back(std::move(s));
    break;
  }
}

}  // namespace engine
