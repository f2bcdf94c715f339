#include "game/core/core_types.h"

#include "engine/core/builder.h"
#include "game/core/helicop_scriptable_object.h"
#include "game/core/player_settings_scriptable_objects.h"
#include "game/core/score_manager.h"

void registerCoreTypes() {
  engine::registerType<ScoreManager>();
  engine::registerType<PlayerSettingsScriptableObjects>();
  engine::registerType<HelicopScriptableObject>();
}
