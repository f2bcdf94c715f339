/*
 * Collects the registration calls of the game's modules into one sequence and offers a guarded
 * entry point that puts the engine's types in front of them. registerGameTypes() has no guard of
 * its own; the once flag covers only calls made through registerAllTypes().
 */
#include "game/game_types.h"

#include <mutex>

#include "engine/engine_types.h"
#include "game/ally/ally_types.h"
#include "game/core/core_types.h"
#include "game/economy/economy_types.h"
#include "game/enemies/enemies_health_movement_types.h"
#include "game/enemies/enemies_types.h"
#include "game/gunframework/gunframework_types.h"
#include "game/interaction/interaction_types.h"
#include "game/level/level_types.h"
#include "game/player/player_types.h"
#include "game/props/props_types.h"
#include "game/ui/ui_types.h"
#include "game/vehicles/vehicles_types.h"
#include "game/weapons/weapons_types.h"

void registerGameTypes() {
  registerCoreTypes();
  registerWeaponsTypes();
  registerGunframeworkTypes();
  registerPlayerTypes();
  registerUiTypes();
  registerEnemiesHealthAndMovementTypes();
  registerEnemiesTypes();
  registerPropsTypes();
  registerLevelTypes();
  registerAllyTypes();
  registerVehiclesTypes();
  registerEconomyTypes();
  registerInteractionTypes();
}

void registerAllTypes() {
  static std::once_flag once;
  // Concurrent callers block until the first one has finished, so each returns with the types
  // registered.
  std::call_once(once, [] {
    engine::registerEngineTypes();
    registerGameTypes();
  });
}
