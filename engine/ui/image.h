#pragma once
// Images: a sprite (by name; none = a plain rectangle; the renderer draws the "Icon/..." icons listed
// in engine/render/internal/ui_icons.h and round "Circle"/"Knob" shapes itself) tinted by `color`. A Filled image shows
// the share `fillAmount` (read clamped to 0..1) of itself, cut by `fillMethod` from `fillOrigin`.
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <class E>
struct EnumNames;
template <>
struct EnumNames<ImageType> {
  static std::vector<std::pair<std::string, int>> values();
};
template <>
struct EnumNames<FillMethod> {
  static std::vector<std::pair<std::string, int>> values();
};

class Image : public Graphic {
 public:
  GW_REFLECT(Image);

  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: 0 bottom, then clockwise
  float fillAmount = 1;
  bool preserveAspect = false;

  // The share that is drawn: fillAmount clamped for Filled images, 1 otherwise.
  float drawnFill() const;
};

}  // namespace engine
