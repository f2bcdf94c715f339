#include "game/player/player_stats.h"

#include "engine/core/builder.h"

GW_DEFINE_TYPE(PlayerStats) {}
