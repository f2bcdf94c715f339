/*
 * Answers lookups by name in the project settings: layers, tags and the plain settings of the
 * run's content.
 */
#include "engine/content/project.h"

#include <algorithm>

#include "engine/content/library.h"

namespace engine {

int ProjectSettings::layer(std::string_view name) const {
  // Unnamed layers hold an empty name, so without this test an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (physics.layerNames[static_cast<size_t>(i)] == name) return i;
  return -1;
}

bool ProjectSettings::hasTag(std::string_view tag) const {
  return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string projectSetting(std::string_view key) {
  // Opens the run's content if nothing has opened it yet.
  const auto& settings = content().project().settings;
  auto it = settings.find(key);
  return it == settings.end() ? std::string() : it->second;
}

}  // namespace engine
