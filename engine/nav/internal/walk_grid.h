#pragma once
// The walkable area of a navigation mesh as a grid of square cells seen from above: a cell is walkable
// when its centre lies on the mesh, and keeps the mesh's height there. Crowds steer on it: it answers
// "may an agent stand here" and "can an agent walk straight from here to there" with a few array
// reads. One walkable surface per column: where floors stack, the first one rasterised is kept.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class WalkGrid {
 public:
  // Rasterises every polygon of `mesh` into cells of `cell` units.
  void build(const dtNavMesh& mesh, const dtNavMeshQuery& query, float cell);
  void clear();
  bool empty() const { return walkable_.empty(); }

  int width() const { return nx_; }
  int depth() const { return nz_; }
  float cellSize() const { return cell_; }
  // The corners of the area the grid covers (heights are the mesh's lowest).
  Vec3 low() const { return origin_; }
  Vec3 high() const { return origin_ + Vec3(static_cast<float>(nx_), 0, static_cast<float>(nz_)) * cell_; }
  int cellCount() const { return nx_ * nz_; }

  // The cell under (x, z), or -1 outside the grid (and for NaN).
  int cellAt(float x, float z) const {
    const float fx = (x - origin_.x) / cell_, fz = (z - origin_.z) / cell_;
    // Inside the grid both are at least 0, where truncation is the floor.
    if (!(fx >= 0 && fz >= 0 && fx < static_cast<float>(nx_) && fz < static_cast<float>(nz_))) return -1;
    return static_cast<int>(fz) * nx_ + static_cast<int>(fx);
  }
  int cellAt(const Vec3& p) const { return cellAt(p.x, p.z); }
  int cellX(int cell) const { return cell % nx_; }
  int cellZ(int cell) const { return cell / nx_; }
  int cellOf(int x, int z) const { return x >= 0 && z >= 0 && x < nx_ && z < nz_ ? z * nx_ + x : -1; }
  Vec3 centre(int cell) const;
  bool walkable(int cell) const { return cell >= 0 && walkable_[static_cast<size_t>(cell)] != 0; }
  bool walkableAt(float x, float z) const { return walkable(cellAt(x, z)); }
  // The mesh's height under (x, z), blended between the walkable cells around it.
  float heightAt(float x, float z, float fallback) const;

  // True when the segment from `a` to `b` crosses walkable cells only (every cell it touches, corners
  // included). The cells `a` and `b` stand in need not be walkable (points of the mesh near its edge).
  bool clearLine(const Vec3& a, const Vec3& b) const;

 private:
  std::vector<uint8_t> walkable_;
  std::vector<float> height_;
  Vec3 origin_{0.0f};  // the low corner of cell 0
  float cell_ = 0.5f;
  int nx_ = 0, nz_ = 0;
};

}  // namespace engine
