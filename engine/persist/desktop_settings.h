#pragma once
// What a desktop player sets beside the game's own switches: mouse sensitivity, inverted look, the
// master volume and fullscreen, kept in the preference store. Values out of range (an edited store)
// read as the nearest allowed one.
#include <string_view>

namespace engine {

class PreferenceStore;

struct DesktopSettings {
  static constexpr float kMinSensitivity = 0.2f;
  static constexpr float kMaxSensitivity = 3.0f;
  static constexpr std::string_view kSensitivityKey = "desktop.mouseSensitivity";
  static constexpr std::string_view kInvertKey = "desktop.invertLook";
  static constexpr std::string_view kVolumeKey = "desktop.masterVolume";
  static constexpr std::string_view kFullscreenKey = "desktop.fullscreen";

  float mouseSensitivity = 1;  // times the mouse's motion
  bool invertLook = false;     // moving the mouse up looks down
  float masterVolume = 1;      // 0 to 1, times every sound
  bool fullscreen = false;

  static DesktopSettings read(const PreferenceStore& store);
  // Writes only the values that differ from the store's, so an unchanged page costs no save.
  void write(PreferenceStore& store) const;
  bool operator==(const DesktopSettings&) const = default;
};

}  // namespace engine
