/*
 * Registers the score component and both data assets, the player settings and the helicopter's
 * rockets.
 */
#include "game/core/core_types.h"

#include "engine/core/builder.h"
#include "game/core/helicopter_rockets_asset.h"
#include "game/core/player_settings_asset.h"
#include "game/core/score_manager.h"

void registerCoreTypes() {
  engine::registerType<ScoreManager>();
  engine::registerType<PlayerSettingsDataAssets>();
  engine::registerType<HelicopDataAsset>();
}
