#pragma once
// The way to one destination from every cell of a walk grid: how far each cell walks to it and which
// neighbour lies one step closer. Every agent heading for that destination reads the same field, so
// a horde chasing one player costs one search, not a path per agent.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/nav/internal/walk_grid.h"

namespace engine {

class FlowField {
 public:
  // Searches the whole grid outwards from `destination` (8 neighbours; no corner is cut, except on the
  // way out of a destination's cell that is not walkable itself).
  void build(const WalkGrid& grid, const Vec3& destination);

  const Vec3& destination() const { return destination_; }
  int target() const { return target_; }
  bool reaches(int cell) const { return cell >= 0 && dist_[static_cast<size_t>(cell)] != kFar; }
  // Walking distance from the cell's centre to the destination's cell, in world units.
  float distance(int cell) const { return static_cast<float>(dist_[static_cast<size_t>(cell)]) * unit_; }
  // The neighbour one step closer, or -1 at the destination's cell and where there is no way.
  int next(int cell) const { return cell < 0 ? -1 : next_[static_cast<size_t>(cell)]; }

 private:
  static constexpr uint32_t kFar = ~uint32_t{0};
  Vec3 destination_{0.0f};
  int target_ = -1;
  float unit_ = 0.1f;           // world units per step of `dist_`
  std::vector<uint32_t> dist_;  // in fifths of a cell
  std::vector<int> next_;       // the next cell, -1 for none
};

}  // namespace engine
