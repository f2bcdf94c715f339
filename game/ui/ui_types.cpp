#include "game/ui/ui_types.h"

#include "engine/core/builder.h"
#include "game/ui/ui_button_system.h"
#include "game/ui/ui_manager.h"

void registerUiTypes() {
  engine::registerType<UIManager>();
  engine::registerType<UIButtonSystem>();
}
