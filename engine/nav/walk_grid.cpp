/*
 * Samples a Detour navigation mesh into a flat grid of square cells over x and z, so that height
 * lookups and straight-line tests read arrays instead of querying the mesh. Building marks a cell
 * walkable when its centre lies inside a ground polygon and stores the mesh height there. The
 * lookups then work on that snapshot, so the grid has to be built again when the mesh changes.
 * Each cell holds one height, so floors lying above each other are not kept apart.
 */
#include "engine/nav/internal/walk_grid.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The floor of a value well within the range of int, without a call to the library.
int floorOf(float f) {
  // The cast truncates towards zero, which is one too high for negative fractions: -1.25 becomes
  // -1, is found smaller than that, and gives -2.
  const int i = static_cast<int>(f);
  return f < static_cast<float>(i) ? i - 1 : i;
}

}  // namespace

void WalkGrid::clear() {
  walkable_.clear();
  height_.clear();
  nx_ = nz_ = 0;
}

void WalkGrid::build(const dtNavMesh& mesh, const dtNavMeshQuery& query, float cell) {
  // Clearing first means a mesh without tiles leaves an empty grid of size 0 by 0.
  clear();
  cell_ = cell;
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    lo = glm::min(lo, Vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]));
    hi = glm::max(hi, Vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]));
  }
  // The bounds are still inverted when no tile had a header, so there is nothing to cover.
  if (lo.x > hi.x) return;
  origin_ = lo;
  // Rounded up so the far edge is covered: a width of 10.2 with cells of 0.5 gives 20.4, hence 21
  // cells. At least one cell remains when the extent is zero.
  nx_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)));
  nz_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell_)));
  walkable_.assign(static_cast<size_t>(nx_) * nz_, 0);
  height_.assign(walkable_.size(), 0.0f);

  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      // Off-mesh connections are links between two points and have no surface to sample.
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      float verts[DT_VERTS_PER_POLYGON * 3];
      float x0 = std::numeric_limits<float>::max(), x1 = std::numeric_limits<float>::lowest();
      float z0 = x0, z1 = x1;
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* p = &tile->verts[poly.verts[v] * 3];
        dtVcopy(&verts[v * 3], p);
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
        z0 = std::min(z0, p[2]), z1 = std::max(z1, p[2]);
      }
      // Cell centres sit half a cell in, hence the 0.5. With origin 0 and cell 0.5, a polygon from
      // x 1.2 to 2.6 gives 1.9 and 4.7, so columns 1 to 5 are tried. The range may be a cell too
      // wide on either side; the polygon test below decides.
      const int cx0 = std::max(0, static_cast<int>(std::floor((x0 - origin_.x) / cell_ - 0.5f)));
      const int cx1 = std::min(nx_ - 1, static_cast<int>(std::ceil((x1 - origin_.x) / cell_ - 0.5f)));
      const int cz0 = std::max(0, static_cast<int>(std::floor((z0 - origin_.z) / cell_ - 0.5f)));
      const int cz1 = std::min(nz_ - 1, static_cast<int>(std::ceil((z1 - origin_.z) / cell_ - 0.5f)));
      for (int z = cz0; z <= cz1; ++z) {
        for (int x = cx0; x <= cx1; ++x) {
          const size_t c = static_cast<size_t>(z) * nx_ + x;
          // The first polygon to claim a cell keeps it, so where polygons overlap the tile and
          // polygon order picks the height.
          if (walkable_[c]) continue;
          const Vec3 centre = this->centre(static_cast<int>(c));
          float pt[3] = {centre.x, 0, centre.z};
          if (!dtPointInPolygon(pt, verts, poly.vertCount)) continue;
          pt[1] = 0.5f * (lo.y + hi.y);
          float h = 0;
          // Detour keeps the polygon index in the low bits of a reference, so base and index
          // combine with an or. On failure the cell stays open for a later polygon.
          if (dtStatusFailed(query.getPolyHeight(base | static_cast<dtPolyRef>(i), pt, &h))) continue;
          walkable_[c] = 1;
          height_[c] = h;
        }
      }
    }
  }
}

// The height is 0 for a cell that is not walkable; build() calls this before the height is known
// and uses only x and z.
Vec3 WalkGrid::centre(int cell) const {
  const int x = cellX(cell), z = cellZ(cell);
  return {origin_.x + (static_cast<float>(x) + 0.5f) * cell_, height_[static_cast<size_t>(cell)],
          origin_.z + (static_cast<float>(z) + 0.5f) * cell_};
}

float WalkGrid::heightAt(float x, float z, float fallback) const {
  // The four cell centres around the point, weighted by nearness; unwalkable ones left out.
  const float fx = (x - origin_.x) / cell_ - 0.5f, fz = (z - origin_.z) / cell_ - 0.5f;
  // Further out no cell around is in the grid (NaN included).
  if (!(fx > -2 && fz > -2 && fx < static_cast<float>(nx_) && fz < static_cast<float>(nz_))) return fallback;
  const int x0 = floorOf(fx), z0 = floorOf(fz);
  const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
  float sum = 0, weight = 0;
  for (int dz = 0; dz < 2; ++dz) {
    for (int dx = 0; dx < 2; ++dx) {
      const int c = cellOf(x0 + dx, z0 + dz);
      if (!walkable(c)) continue;
      // Bilinear weights: with tx 0.25 and tz 0, heights 1 and 2 in the two near cells give about
      // 1.25 if the other two are unwalkable. The small extra keeps the total above zero when the
      // point lies exactly on an unwalkable centre but a neighbour is walkable.
      const float w = (dx ? tx : 1 - tx) * (dz ? tz : 1 - tz) + 1e-4f;
      sum += w * height_[static_cast<size_t>(c)];
      weight += w;
    }
  }
  return weight > 0 ? sum / weight : fallback;
}

bool WalkGrid::clearLine(const Vec3& a, const Vec3& b) const {
  // Steps cell by cell along the segment; where it passes exactly through a corner, both cells beside
  // the corner must be walkable too.
  const float ax = (a.x - origin_.x) / cell_, az = (a.z - origin_.z) / cell_;
  const float bx = (b.x - origin_.x) / cell_, bz = (b.z - origin_.z) / cell_;
  int x = static_cast<int>(std::floor(ax)), z = static_cast<int>(std::floor(az));
  const int ex = static_cast<int>(std::floor(bx)), ez = static_cast<int>(std::floor(bz));
  const float dx = bx - ax, dz = bz - az;
  const int sx = dx > 0 ? 1 : -1, sz = dz > 0 ? 1 : -1;
  const float inf = std::numeric_limits<float>::infinity();
  // Progress is measured as a fraction of the segment. From ax 0.5 to bx 4.5 a column takes 0.25,
  // and the first border is met at 0.125. An axis without movement gets infinity, so its border is
  // not reached.
  const float stepX = dx != 0 ? std::abs(1 / dx) : inf, stepZ = dz != 0 ? std::abs(1 / dz) : inf;
  float nextX = dx != 0 ? (sx > 0 ? static_cast<float>(x + 1) - ax : ax - static_cast<float>(x)) * stepX : inf;
  float nextZ = dz != 0 ? (sz > 0 ? static_cast<float>(z + 1) - az : az - static_cast<float>(z)) * stepZ : inf;
  // The step limit ends the walk if rounding makes it miss the end cell; from cell (0,0) to (3,2)
  // it is 7.
  for (int guard = std::abs(ex - x) + std::abs(ez - z) + 2; guard > 0 && (x != ex || z != ez); --guard) {
    if (std::abs(nextX - nextZ) < 1e-6f) {
      if (!walkable(cellOf(x + sx, z)) || !walkable(cellOf(x, z + sz))) return false;
      x += sx, z += sz;
      nextX += stepX, nextZ += stepZ;
    } else if (nextX < nextZ) {
      x += sx;
      nextX += stepX;
    } else {
      z += sz;
      nextZ += stepZ;
    }
    // The start cell is not tested and the end cell is exempt, so the answer covers the cells
    // between them.
    if (!walkable(cellOf(x, z)) && (x != ex || z != ez)) return false;
  }
  return true;
}

}  // namespace engine
