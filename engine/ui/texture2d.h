#pragma once
// Textures made in code (the crosshair's 1x1 colour): pixels are set on the CPU copy and become visible
// to renderers on apply().
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/math.h"

namespace engine {

class Texture2D : public Asset {
 public:
  explicit Texture2D(int width = 1, int height = 1);

  int width() const { return width_; }
  int height() const { return height_; }
  // (0, 0) is the bottom-left pixel; coordinates outside the texture are ignored (read as clear).
  void setPixel(int x, int y, const Color& c);
  Color getPixel(int x, int y) const;
  void apply();

  // What renderers show: the pixels as of the last apply(), rows from the bottom; the revision grows
  // with every apply().
  const std::vector<Color>& appliedPixels() const { return applied_; }
  uint64_t revision() const { return revision_; }

 private:
  int width_;
  int height_;
  std::vector<Color> pixels_;
  std::vector<Color> applied_;
  uint64_t revision_ = 0;
};

}  // namespace engine
