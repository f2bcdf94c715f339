#include "game/economy/economy_types.h"

#include "engine/reflect/builder.h"
#include "game/economy/player_settings_scriptable_objects.h"

void registerEconomyTypes() { engine::registerType<PlayerSettingsScriptableObjects>(); }
