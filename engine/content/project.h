#pragma once
// content/project.json: the scene list in build order (the start-up scene first), tags, layers and
// their collision matrix, gravity, whether queries see triggers, input bindings, navigation settings,
// and the plain settings (advertising identifiers, the privacy-policy address...).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_settings.h"
#include "engine/math/math.h"

namespace engine {

struct ProjectSettings {
  ProjectSettings();

  std::vector<std::string> scenes;
  std::vector<std::string> tags;  // besides "Untagged", which every object starts with
  std::array<std::string, 32> layerNames;
  std::array<uint32_t, 32> collisionMatrix;  // bit b of row a: layers a and b collide
  Vec3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = false;
  InputSettings input;
  std::map<std::string, std::string, std::less<>> settings;

  // The layer of that name, or -1.
  int layer(std::string_view name) const;
  bool hasTag(std::string_view tag) const;
};

// A setting of the run's project ("privacyPolicyUrl", "adApplicationId"...), or "" when it has none.
std::string projectSetting(std::string_view key);

}  // namespace engine
