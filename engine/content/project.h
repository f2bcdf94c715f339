#pragma once
// content/project.json: the scene list in build order (the start-up scene first), tags, layers and
// their collision matrix, gravity, whether queries see triggers, input bindings, navigation settings,
// and the plain settings (advertising identifiers, the privacy-policy address...).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_settings.h"
#include "engine/nav/nav_settings.h"
#include "engine/physics/settings.h"

namespace engine {

struct ProjectSettings {
  std::vector<std::string> scenes;
  std::vector<std::string> tags;  // besides "Untagged", which every object starts with
  PhysicsSettings physics;        // layer names, collision matrix, gravity, queries and triggers
  InputSettings input = InputSettings::defaults();
  NavSettings navigation;
  std::map<std::string, std::string, std::less<>> settings;

  // The layer of that name, or -1.
  int layer(std::string_view name) const;
  bool hasTag(std::string_view tag) const;
};

// A setting of the run's project ("privacyPolicyUrl", "adApplicationId"...), or "" when it has none.
std::string projectSetting(std::string_view key);

}  // namespace engine
