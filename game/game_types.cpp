#include "game/game_types.h"

#include "game/economy/economy_types.h"
#include "game/level/level_types.h"
#include "game/player/player_types.h"
#include "game/weapons/weapons_types.h"

void registerGameTypes() {
  registerWeaponsTypes();
  registerPlayerTypes();
  registerLevelTypes();
  registerEconomyTypes();
}
