#include "desktop/shapes.h"

#include <cmath>
#include <numbers>

namespace desktop {
namespace {

void addVertex(Mesh& m, float px, float py, float pz, float nx, float ny, float nz) {
  m.vertices.push_back({{px, py, pz}, {nx, ny, nz}});
}

// Quad a-b-c-d (counter-clockwise seen from the side `normal` points to).
void addQuad(Mesh& m, const float (&a)[3], const float (&b)[3], const float (&c)[3], const float (&d)[3],
             const float (&n)[3]) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (const float* p : {a, b, c, d}) addVertex(m, p[0], p[1], p[2], n[0], n[1], n[2]);
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution about y: rings of (radius, y, normal radius, normal y) from bottom to top.
struct Ring {
  float radius, y, nr, ny;
};

void addRevolution(Mesh& m, const std::vector<Ring>& rings, int slices) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (const Ring& r : rings) {
    for (int s = 0; s <= slices; ++s) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(slices);
      const float c = std::cos(a), sn = std::sin(a);
      addVertex(m, r.radius * c, r.y, r.radius * sn, r.nr * c, r.ny, r.nr * sn);
    }
  }
  const auto row = static_cast<uint32_t>(slices + 1);
  for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
      const uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  }
}

void addDisc(Mesh& m, float y, float radius, float ny, int slices) {
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  addVertex(m, 0, y, 0, 0, ny, 0);
  for (int s = 0; s <= slices; ++s) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(slices);
    addVertex(m, radius * std::cos(a), y, radius * std::sin(a), 0, ny, 0);
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
    const uint32_t a = centre + 1 + s, b = a + 1;
    if (ny > 0) {
      m.indices.insert(m.indices.end(), {centre, b, a});
    } else {
      m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
}

// Rings of a hemisphere of `radius` centred at height `cy`, bottom to top: the lower one runs from its
// pole to the equator, the upper one from the equator to its pole.
std::vector<Ring> hemisphere(float radius, float cy, int stacks, bool upper) {
  std::vector<Ring> rings;
  for (int i = 0; i <= stacks; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(stacks);
    // Angle from the bottom pole (-pi/2) to the equator (0), or from the equator to the top pole.
    const float a = upper ? t * std::numbers::pi_v<float> / 2 : (t - 1) * std::numbers::pi_v<float> / 2;
    rings.push_back({radius * std::cos(a), cy + radius * std::sin(a), std::cos(a), std::sin(a)});
  }
  return rings;
}

}  // namespace

Mesh boxMesh() {
  Mesh m;
  const float h = 0.5f;
  // Each face: four corners counter-clockwise seen from outside.
  addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  return m;
}

Mesh sphereMesh(int slices, int stacks) {
  Mesh m;
  std::vector<Ring> rings;
  for (int i = 0; i <= stacks; ++i) {
    const float a =
        -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(stacks);
    rings.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
  }
  addRevolution(m, rings, slices);
  return m;
}

Mesh capsuleMesh(int slices, int capStacks) {
  Mesh m;
  std::vector<Ring> rings = hemisphere(0.5f, -0.5f, capStacks, false);
  for (const Ring& r : hemisphere(0.5f, 0.5f, capStacks, true)) rings.push_back(r);
  addRevolution(m, rings, slices);
  return m;
}

Mesh cylinderMesh(int slices) {
  Mesh m;
  addRevolution(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, slices);
  addDisc(m, 1, 0.5f, 1, slices);
  addDisc(m, -1, 0.5f, -1, slices);
  return m;
}

Mesh planeMesh() {
  Mesh m;
  addQuad(m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
  return m;
}

Mesh quadMesh() {
  Mesh m;
  addQuad(m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

}  // namespace desktop
