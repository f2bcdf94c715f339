/*
 * Registers the four interface component types in one call; a type added to this group needs its
 * own line here.
 */
#include "game/ui/ui_types.h"

#include "engine/core/builder.h"
#include "game/ui/blinking_text.h"
#include "game/ui/cool_down_manager.h"
#include "game/ui/hide_after.h"
#include "game/ui/ui_manager.h"

void registerUiTypes() {
  engine::registerType<UIManager>();
  engine::registerType<BlinkingText>();
  engine::registerType<CoolDownManager>();
  engine::registerType<HideAfter>();
}
