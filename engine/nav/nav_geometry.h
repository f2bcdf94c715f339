#pragma once
// The input of a navigation-mesh build: a triangle soup in world space (three points per triangle,
// counter-clockwise seen from the side the surface faces), and the solid volumes among it. Colliders
// append their triangles; tests and tools can add boxes directly.
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct NavGeometry {
  // An upright prism that is solid inside: floor enclosed by it is not walkable (only its top is).
  struct Solid {
    std::vector<Vec3> footprint;  // convex outline; heights are ignored
    float bottom = 0, top = 0;
  };

  std::vector<Vec3> points;  // three per triangle
  std::vector<Solid> solids;

  void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  // A solid box: its six faces, facing outwards. When one of its axes is upright it is also a solid.
  void addBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Quat{1, 0, 0, 0});
  size_t triangleCount() const { return points.size() / 3; }
  bool empty() const { return points.size() < 3; }
};

}  // namespace engine
