#include "game/game_types.h"

#include "game/player/player_types.h"
#include "game/weapons/weapons_types.h"

void registerGameTypes() {
  registerWeaponsTypes();
  registerPlayerTypes();
}
