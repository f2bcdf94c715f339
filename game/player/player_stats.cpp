#include "game/player/player_stats.h"

#include "engine/core/builder.h"
#include "game/core/player_settings_scriptable_objects.h"

GW_DEFINE_TYPE(PlayerStats) { t.field("startingHealth", &PlayerStats::startingHealth); }
