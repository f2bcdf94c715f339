#pragma once
// Fades a scope's blocking overlay with its distance from the weapon overlay: the overlay's material
// colour keeps its hue and takes an alpha that runs from 0 at `clearRange.min` to 1 at `clearRange.max`
// (the distance clamped into the range). Without an overlay adjuster above it the overlay keeps its
// colour.
#include <limits>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

// A range of two floats.
struct ScopeClearRange {
  GW_REFLECT(ScopeClearRange);
  float min = 0;
  float max = 1;
};

class ScopeBlockHelper : public engine::Component {
 public:
  GW_REFLECT(ScopeBlockHelper);

  ScopeClearRange clearRange;
  engine::Ref<engine::Transform> distanceFrom;
  float distance = std::numeric_limits<float>::max();
  engine::Material* blockMat = nullptr;  // the renderer's own material
  engine::Color blockedColor = engine::colors::white;
  float rangeDif = 0;

  void firstFrame() override;
  void frame() override;
};
