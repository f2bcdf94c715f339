/*
 * Compares the controls with the last known settings each frame and writes to the preference store
 * only when they differ. Opening the page loads the store into the controls and into shown_, the
 * copy later frames compare against.
 */
#include "game/economy/desktop_settings_panel.h"

#include "engine/core/builder.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

GW_DEFINE_TYPE(DesktopSettingsPanel) {
  t.field("mouseSensitivity", &DesktopSettingsPanel::mouseSensitivity);
  t.field("invertLook", &DesktopSettingsPanel::invertLook);
  t.field("masterVolume", &DesktopSettingsPanel::masterVolume);
  t.field("fullscreen", &DesktopSettingsPanel::fullscreen);
}

void DesktopSettingsPanel::activated() {
  // The store may have changed while the page was shut (F11 switches fullscreen anywhere).
  shown_ = engine::DesktopSettings::read(engine::preferences());
  if (mouseSensitivity) {
    mouseSensitivity->minValue = engine::DesktopSettings::kMinSensitivity;
    mouseSensitivity->maxValue = engine::DesktopSettings::kMaxSensitivity;
    // Set without notifying, so that loading the page does not count as a change by the player.
    mouseSensitivity->setValueWithoutNotify(shown_.mouseSensitivity);
  }
  if (invertLook) invertLook->setIsOnWithoutNotify(shown_.invertLook);
  if (masterVolume) {
    masterVolume->minValue = 0;
    masterVolume->maxValue = 1;
    masterVolume->setValueWithoutNotify(shown_.masterVolume);
  }
  if (fullscreen) fullscreen->setIsOnWithoutNotify(shown_.fullscreen);
}

void DesktopSettingsPanel::frame() {
  // Starts from the stored values, so a setting whose control is not assigned keeps what the store
  // holds.
  engine::DesktopSettings now = engine::DesktopSettings::read(engine::preferences());
  // Must come before the toggle is read below. Otherwise, after F11 turns fullscreen on, the
  // toggle would still say off and that old value would be written back.
  if (now.fullscreen != shown_.fullscreen && fullscreen) fullscreen->setIsOnWithoutNotify(now.fullscreen);  // F11
  shown_.fullscreen = now.fullscreen;
  if (mouseSensitivity) now.mouseSensitivity = mouseSensitivity->value();
  if (invertLook) now.invertLook = invertLook->isOn();
  if (masterVolume) now.masterVolume = masterVolume->value();
  if (fullscreen) now.fullscreen = fullscreen->isOn();
  if (now == shown_) return;
  now.write(engine::preferences());
  shown_ = now;
}
