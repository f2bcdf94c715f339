/*
 * Collects the references an enemy component works with: the movement, animation and material
 * components on its own object, and the health of the tagged player. firstFrame calls Init
 * virtually, so a derived class's version runs in its place.
 */
#include "game/enemies/enemy.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "game/enemies/movement/change_material.h"
#include "game/enemies/movement/enemy_movement.h"
#include "game/player/player_health.h"

GW_DEFINE_TYPE(Enemy) {
  t.field("health", &Enemy::health);
  t.field("playerHealth", &Enemy::playerHealth);
  t.field("anim", &Enemy::anim);
  t.field("enemyMOV", &Enemy::enemyMOV);
  t.field("changeMaterial", &Enemy::changeMaterial);
  t.method("Init", &Enemy::Init);
}

void Enemy::Init() {
  enemyMOV = getComponent<EnemyMovement>();
  anim = getComponent<engine::AnimationController>();
  engine::SceneObject* player = engine::findWithTag("Player");
  playerHealth = player ? player->getComponent<PlayerHealth>() : nullptr;
  // The leading :: picks the class, because the field of the same name hides it here.
  changeMaterial = getComponent<::changeMaterial>();
}

void Enemy::firstFrame() { Init(); }
