#pragma once
// Triangle meshes of the primitive shapes the renderer draws, in the object's local space:
// a box of side 1, a sphere of diameter 1, a capsule and a cylinder 1 wide and 2 tall along y,
// a plane of 10×10 facing up and a quad of 1×1 facing -z. All centred on the origin.
#include <cstdint>
#include <vector>

namespace desktop {

struct MeshVertex {
  float position[3];
  float normal[3];
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

Mesh boxMesh();
Mesh sphereMesh(int slices = 20, int stacks = 12);
Mesh capsuleMesh(int slices = 20, int capStacks = 6);
Mesh cylinderMesh(int slices = 20);
Mesh planeMesh();
Mesh quadMesh();

}  // namespace desktop
