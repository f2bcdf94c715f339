/*
 * Loads the desktop player's settings from a preference store and saves back the ones that
 * changed. Both directions go through read(), so a change to its defaults or limits also decides
 * what write() counts as changed.
 */
#include "engine/persist/desktop_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/persist/preference_store.h"

namespace engine {

namespace {

// std::clamp does not catch a NaN, so it is replaced first; an infinity also gives the fallback,
// not a bound.
float within(float v, float low, float high, float fallback) {
  return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
}

}  // namespace

DesktopSettings DesktopSettings::read(const PreferenceStore& store) {
  DesktopSettings s;
  s.mouseSensitivity =
      within(store.getFloat(kSensitivityKey, s.mouseSensitivity), kMinSensitivity, kMaxSensitivity, s.mouseSensitivity);
  s.invertLook = store.getInt(kInvertKey, 0) != 0;
  s.masterVolume = within(store.getFloat(kVolumeKey, s.masterVolume), 0, 1, s.masterVolume);
  s.fullscreen = store.getInt(kFullscreenKey, 0) != 0;
  return s;
}

void DesktopSettings::write(PreferenceStore& store) const {
  const DesktopSettings stored = read(store);
  if (stored.mouseSensitivity != mouseSensitivity) store.setFloat(kSensitivityKey, mouseSensitivity);
  if (stored.invertLook != invertLook) store.setInt(kInvertKey, invertLook ? 1 : 0);
  if (stored.masterVolume != masterVolume) store.setFloat(kVolumeKey, masterVolume);
  if (stored.fullscreen != fullscreen) store.setInt(kFullscreenKey, fullscreen ? 1 : 0);
}

}  // namespace engine
