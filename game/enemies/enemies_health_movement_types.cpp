#include "game/enemies/enemies_health_movement_types.h"

#include "engine/core/builder.h"
#include "game/core/enemy.h"
#include "game/enemies/behaviour.h"
#include "game/enemies/change_material.h"
#include "game/enemies/enemy_after_death.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_entry_code.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_special_animation.h"
#include "game/enemies/enemy_speed_changer.h"
#include "game/enemies/enemy_super_jump.h"
#include "game/enemies/stop_enemy_ai.h"
#include "game/enemies/wander_ai.h"
#include "game/enemies/waypoint.h"

void registerEnemiesHealthAndMovementTypes() {
  engine::registerType<Enemy>();
  engine::registerType<EnemyHealth>();
  engine::registerType<EnemyAfterDeath>();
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
