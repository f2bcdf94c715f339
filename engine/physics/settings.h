#pragma once
// Process-wide physics settings that the project file fills: layer names, the layer collision matrix,
// gravity and whether queries see trigger colliders.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/layer_mask.h"
#include "engine/math/math.h"

namespace engine {

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;

struct PhysicsSettings {
  PhysicsSettings();

  std::array<std::string, kLayerCount> layerNames;
  // Bit b of row a: colliders on layers a and b collide (kept symmetric by setLayersCollide). The
  // project file sets it before the first scene; a change decides pairs that meet afterwards.
  std::array<uint32_t, kLayerCount> collisionMatrix;
  Vec3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = false;

  bool layersCollide(int a, int b) const;
  void setLayersCollide(int a, int b, bool collide);
};

PhysicsSettings& physicsSettings();
// The layer of that name, or -1 when no layer has it.
int layerFromName(std::string_view name);

}  // namespace engine
