#pragma once
// Registers the enemy and level types once per test run, so that the resets of their statics (enemies
// alive, the score, the reward flags) are known, and puts every static back to its start value.
#include "engine/core/statics.h"
#include "game/enemies/enemies_types.h"
#include "game/level/level_types.h"

inline void freshGameStatics() {
  static const bool registered = (registerEnemiesTypes(), registerLevelTypes(), true);
  static_cast<void>(registered);
  engine::statics::resetAll();
}
