/*
 * Registers PlayerStats with startingHealth as its one field; Rounds is not registered.
 */
#include "game/player/player_stats.h"

#include "engine/core/builder.h"
#include "game/core/player_settings_asset.h"

GW_DEFINE_TYPE(PlayerStats) { t.field("startingHealth", &PlayerStats::startingHealth); }
