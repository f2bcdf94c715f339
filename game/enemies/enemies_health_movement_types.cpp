/*
 * Registers the enemy health, death and movement components with the engine, one call per class. A
 * further component of this group needs both its header among the includes and a call in the
 * function.
 */
#include "game/enemies/enemies_health_movement_types.h"

#include "engine/core/builder.h"
#include "game/enemies/enemy.h"
#include "game/enemies/health/behaviour.h"
#include "game/enemies/health/enemy_after_death.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/health/zombie_voice.h"
#include "game/enemies/movement/change_material.h"
#include "game/enemies/movement/enemy_animation.h"
#include "game/enemies/movement/enemy_entry_code.h"
#include "game/enemies/movement/enemy_movement.h"
#include "game/enemies/movement/enemy_special_animation.h"
#include "game/enemies/movement/enemy_speed_changer.h"
#include "game/enemies/movement/enemy_super_jump.h"
#include "game/enemies/movement/stop_enemy_ai.h"
#include "game/enemies/movement/wander_ai.h"
#include "game/enemies/movement/waypoint.h"

void registerEnemiesHealthAndMovementTypes() {
  // Enemy stands ahead of EnemyHealth, whose type definition names it as its base.
  engine::registerType<Enemy>();
  engine::registerType<EnemyHealth>();
  engine::registerType<EnemyAfterDeath>();
  engine::registerType<ZombieVoice>();
  // Behaviour looks up EnemyHealth and EnemyMovement on its own object at run time; registering
  // them here creates no link between them.
  engine::registerType<Behaviour>();
  engine::registerType<EnemyMovement>();
  engine::registerType<EnemyAnimation>();
  engine::registerType<EnemyEntryCode>();
  engine::registerType<enemySuperJump>();
  engine::registerType<EnemySpeedChanger>();
  engine::registerType<changeMaterial>();
  engine::registerType<EnemySpecialAnimation>();
  engine::registerType<StopEnemyAI>();
  engine::registerType<WanderAI>();
  engine::registerType<Waypoint>();
}
