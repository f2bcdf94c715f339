#include "game/ui/ui_types.h"

#include "engine/reflect/builder.h"
#include "engine/reflect/statics.h"
#include "game/ui/ui_manager.h"

void registerUiTypes() {
  engine::registerType<UIManager>();
  engine::statics::addReset([] { UIManager::_instance = nullptr; });
}
