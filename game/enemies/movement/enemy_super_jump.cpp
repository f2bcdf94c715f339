/*
 * Puts an entering enemy into the super jump through an animator boolean and the agent's speed,
 * each set only if that component exists; EnemyMovement's superjumpStop() and superjumpStop2()
 * undo one each.
 */
#include "game/enemies/movement/enemy_super_jump.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(enemySuperJump) {}

void enemySuperJump::triggerEntered(engine::Collider& other) {
  engine::SceneObject& enemy = other.object();
  if (!enemy.compareTag("Enemy")) return;
  if (auto* anim = enemy.getComponent<engine::AnimationController>()) anim->setBool("superJump", true);
  if (auto* nav = enemy.getComponent<engine::NavAgent>()) nav->speed = 30;
}
