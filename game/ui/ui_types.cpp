#include "game/ui/ui_types.h"

#include "engine/core/builder.h"
#include "game/ui/ui_manager.h"

void registerUiTypes() { engine::registerType<UIManager>(); }
