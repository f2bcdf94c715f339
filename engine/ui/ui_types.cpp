/*
 * Set-up calls for the UI: one registers its reflected types, the other requests the pointer
 * router from a runtime.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/builder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void registerUiTypes() {
  // Selectable and Graphic are not listed; Slider, Toggle and Text name them as bases in their own
  // definitions.
  registerType<Canvas>();
  registerType<CanvasGroup>();
  registerType<UiRect>();
  registerType<Text>();
  registerType<Image>();
  registerType<Button>();
  registerType<Slider>();
  registerType<Toggle>();
  registerType<OnScreenControl>();
  registerType<GuiStyle>();
}

void startUiServices(Runtime& rt) { rt.service<PointerRouter>(); }

}  // namespace engine
