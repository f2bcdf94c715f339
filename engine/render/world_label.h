#pragma once
// Text that floats at a point of the world and faces the screen (damage numbers): the render service
// asks its label sources for them each time it builds a draw list and places them through the main
// camera, over world-space canvases and under the screen-space UI (the HUD's buttons stay readable), at
// a size that shrinks with distance. Labels behind the camera are left out.
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct WorldLabel {
  Vec3 position{0, 0, 0};
  std::string text;
  Color color;
};

class WorldLabelSource {
 public:
  // Appends the labels to show now, in drawing order.
  virtual void worldLabels(std::vector<WorldLabel>& out) const = 0;

 protected:
  ~WorldLabelSource() = default;
};

}  // namespace engine
