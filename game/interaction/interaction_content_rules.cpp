/*
 * Searches the tree under every scene root and appends one line per incomplete door, and at most
 * one for the key total, to the caller's list. A scene without findings leaves that list as it
 * was.
 */
#include "game/interaction/interaction_content_rules.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/interaction/general_interactable.h"
#include "game/interaction/key.h"

namespace Tessik {

namespace {

constexpr size_t kMaxKeys = 5;

// Recurses up to the root, so a door D under B under root A reads "A/B/D".
std::string pathOf(const engine::SceneObject& o) {
  return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

// Returns the gaps as a comma-separated list, empty when the door is complete. An audio source on
// the door's own object counts even if the field is unset.
std::string missingSounds(const GeneralInteractable& door) {
  std::string missing;
  auto add = [&](const char* what) { missing += (missing.empty() ? "" : ", ") + std::string(what); };
  if (!door.AudioSource && !door.getComponent<engine::AudioSource>()) add("an audio source");
  if (!door.OpenSound) add("OpenSound");
  if (!door.CloseSound) add("CloseSound");
  return missing;
}

}  // namespace

void checkInteractionContent(const engine::Scene& scene, std::vector<std::string>& problems) {
  const std::string file = "scenes/" + scene.name() + ".json: ";
  size_t keys = 0;
  for (const auto& root : scene.roots()) {
    for (GeneralInteractable* door : root->getComponentsInChildren<GeneralInteractable>(true)) {
      if (const std::string missing = missingSounds(*door); !missing.empty()) {
        problems.push_back(file + pathOf(door->object()) +
                           ": GeneralInteractable: a door needs its audio source, OpenSound and CloseSound, or it "
                           "breaks after one swing (missing: " +
                           missing + ")");
      }
    }
    // Summed over all roots, because the limit holds for the whole scene.
    keys += root->getComponentsInChildren<Key>(true).size();
  }
  // Five keys pass; the sixth is reported.
  if (keys > kMaxKeys) {
    problems.push_back(file + std::to_string(keys) + " keys (Tessik.Key): a door reads only the first " +
                       std::to_string(kMaxKeys) + " keys picked up, so a level holds at most " +
                       std::to_string(kMaxKeys));
  }
}

}  // namespace Tessik
