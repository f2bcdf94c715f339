#include "game/game_types.h"

#include <mutex>

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/fx/fx_types.h"
#include "engine/input/input_types.h"
#include "engine/nav/nav_types.h"
#include "engine/packages/packages_types.h"
#include "engine/persist/persist_types.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/ui_types.h"

#include "game/economy/economy_types.h"
#include "game/enemies/enemies_types.h"
#include "game/enemies/enemies_health_movement_types.h"
#include "game/level/level_types.h"
#include "game/player/player_types.h"
#include "game/ui/ui_types.h"
#include "game/weapons/weapons_types.h"

void registerGameTypes() {
  registerWeaponsTypes();
  registerPlayerTypes();
  registerUiTypes();
  registerEnemiesHealthAndMovementTypes();
  registerEnemiesTypes();
  registerLevelTypes();
  registerEconomyTypes();
}

void registerAllTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::registerInputTypes();
    engine::registerPhysicsTypes();
    engine::registerAnimationTypes();
    engine::registerAudioTypes();
    engine::registerFxTypes();
    engine::registerUiTypes();
    engine::registerNavTypes();
    engine::registerPersistTypes();
    engine::registerPackagesTypes();
    registerGameTypes();
  });
}
