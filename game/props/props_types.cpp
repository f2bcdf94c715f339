/*
 * Registers the prop types in one call; both timed removers come from timed_removal.h, and a new
 * prop needs its own line.
 */
#include "game/props/props_types.h"

#include "engine/core/builder.h"
#include "game/props/barrel.h"
#include "game/props/destroy.h"
#include "game/props/timed_removal.h"

void registerPropsTypes() {
  engine::registerType<Barrel>();
  engine::registerType<Destroy>();
  engine::registerType<DestroyEnemyObject>();
  engine::registerType<DestroyGameComponent>();
}
