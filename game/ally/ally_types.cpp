/*
 * Hands the ally components to the engine's type registry, one call per type; a new component in
 * this folder needs its own line.
 */
#include "game/ally/ally_types.h"

#include "engine/core/builder.h"
#include "game/ally/activate_swat_player.h"
#include "game/ally/bullet.h"
#include "game/ally/npc_follow.h"
#include "game/ally/swat_death.h"
#include "game/ally/turret.h"

void registerAllyTypes() {
  engine::registerType<NPCFollow>();
  engine::registerType<Turret>();
  engine::registerType<Bullet>();
  engine::registerType<SwatDeath>();
  engine::registerType<ActivateSwatPlayer>();
}
