/*
 * Keeps a working pixel array and a published one, row by row with index y * width + x; apply
 * copies the first over the second.
 */
#include "engine/ui/texture2d.h"

#include <algorithm>

namespace engine {

// Sizes below 1 become 1. The arrays are initialised in declaration order, so applied_ can copy
// pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), colors::white),
      applied_(pixels_) {}

void Texture2D::setPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

Color Texture2D::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return colors::clear;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::apply() {
  applied_ = pixels_;
  ++revision_;
}

}  // namespace engine
