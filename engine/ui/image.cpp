/*
 * Registers the image's fields and the names of its enums, and computes the share of the image to
 * draw. The numbers in the name tables repeat the enumerators' declaration order, so a change of
 * that order must be made in both places.
 */
#include "engine/ui/image.h"

#include "engine/core/builder.h"

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<ImageType>::values() {
  return {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}};
}

std::vector<std::pair<std::string, int>> EnumNames<FillMethod>::values() {
  return {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
}

GW_DEFINE_TYPE(Image) {
  t.base<Graphic>();
  t.field("sprite", &Image::sprite);
  t.field("type", &Image::type);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("fillAmount", &Image::fillAmount);
  t.field("preserveAspect", &Image::preserveAspect);
}

// For a Filled image 1.4 reads as 1 and -0.2 as 0, while the field keeps the value it was given.
float Image::drawnFill() const { return type == ImageType::Filled ? clamp01(fillAmount) : 1.0f; }

}  // namespace engine
