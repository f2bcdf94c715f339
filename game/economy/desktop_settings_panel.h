#pragma once
// The desktop rows of the settings page: mouse sensitivity and master volume sliders, invert-look and
// fullscreen toggles. They show what the preference store holds when the page opens and store every
// change at once; the desktop applies the stored values to the mouse, the sound and the window.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/persist/desktop_settings.h"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine

class DesktopSettingsPanel : public engine::Component {
 public:
  GW_REFLECT(DesktopSettingsPanel);

  engine::Ref<engine::Slider> mouseSensitivity;
  engine::Ref<engine::Toggle> invertLook;
  engine::Ref<engine::Slider> masterVolume;
  engine::Ref<engine::Toggle> fullscreen;

  void activated() override;
  void frame() override;

 private:
  engine::DesktopSettings shown_;
};
