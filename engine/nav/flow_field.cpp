#include "engine/nav/internal/flow_field.h"

#include <array>

namespace engine {
namespace {

// The eight neighbours: four sides (a step of 5) then four corners (a step of 7, about 5 x sqrt 2).
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
constexpr uint32_t kSide = 5, kCorner = 7;

}  // namespace

void FlowField::build(const WalkGrid& grid, const Vec3& destination) {
  destination_ = destination;
  unit_ = grid.cellSize() / static_cast<float>(kSide);
  const size_t n = static_cast<size_t>(grid.cellCount());
  dist_.assign(n, kFar);
  next_.assign(n, -1);
  target_ = grid.cellAt(destination);
  if (target_ < 0) return;
  // Dijkstra with a bucket per distance modulo 8: steps cost 5 or 7, so a settled distance is never
  // revisited through its own bucket.
  std::array<std::vector<int>, 8> buckets;
  // A destination at the mesh's edge may stand in a cell whose centre is off the mesh: the way out of
  // that cell may go corner-wise past unwalkable cells too, else at the mesh's corners it leads nowhere.
  const bool offMesh = !grid.walkable(target_);
  dist_[static_cast<size_t>(target_)] = 0;
  buckets[0].push_back(target_);
  size_t pending = 1;
  for (uint32_t d = 0; pending > 0; ++d) {
    auto& bucket = buckets[d % 8];
    while (!bucket.empty()) {
      const int c = bucket.back();
      bucket.pop_back();
      --pending;
      if (dist_[static_cast<size_t>(c)] != d) continue;  // reached sooner after it was queued
      const int x = grid.cellX(c), z = grid.cellZ(c);
      for (int k = 0; k < 8; ++k) {
        const int nb = grid.cellOf(x + kDx[k], z + kDz[k]);
        if (!grid.walkable(nb)) continue;
        if (k >= 4 && !(offMesh && c == target_) &&
            (!grid.walkable(grid.cellOf(x + kDx[k], z)) || !grid.walkable(grid.cellOf(x, z + kDz[k]))))
          continue;
        const uint32_t nd = d + (k < 4 ? kSide : kCorner);
        if (nd >= dist_[static_cast<size_t>(nb)]) continue;
        dist_[static_cast<size_t>(nb)] = nd;
        next_[static_cast<size_t>(nb)] = c;
        buckets[nd % 8].push_back(nb);
        ++pending;
      }
    }
  }
}

}  // namespace engine
