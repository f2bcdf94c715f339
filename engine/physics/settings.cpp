/*
 * Holds the one settings object of the process, with its default layer names and a matrix in which
 * all layers collide, and looks layers up by name.
 */
#include "engine/physics/settings.h"

namespace engine {

PhysicsSettings::PhysicsSettings() {
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[kIgnoreRaycastLayer] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
  collisionMatrix.fill(0xffffffffu);
}

bool PhysicsSettings::layersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (collisionMatrix[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsSettings::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  // Writes one direction; both rows are set so that layersCollide(a, b) equals layersCollide(b,
  // a).
  auto set = [collide](uint32_t& row, int bit) {
    if (collide) {
      row |= 1u << bit;
    } else {
      row &= ~(1u << bit);
    }
  };
  set(collisionMatrix[static_cast<size_t>(a)], b);
  set(collisionMatrix[static_cast<size_t>(b)], a);
}

PhysicsSettings& physicsSettings() {
  static PhysicsSettings settings;
  return settings;
}

int layerFromName(std::string_view name) {
  // Unnamed layers hold empty names: with the default names an empty query would match layer 3.
  if (name.empty()) return -1;
  const PhysicsSettings& s = physicsSettings();
  for (int i = 0; i < kLayerCount; ++i)
    if (s.layerNames[static_cast<size_t>(i)] == name) return i;
  return -1;
}

}  // namespace engine
