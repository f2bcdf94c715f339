/*
 * Hands each entering object that is tagged "Enemy" and has an EnemyMovement to PauseAndAnimate.
 */
#include "game/enemies/movement/enemy_entry_code.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/physics/collider.h"
#include "game/enemies/movement/enemy_movement.h"
#include "game/enemies/movement/enemy_pause.h"

GW_DEFINE_TYPE(EnemyEntryCode) {}

void EnemyEntryCode::triggerEntered(engine::Collider& other) {
  engine::SceneObject& enemy = other.object();
  if (!enemy.compareTag("Enemy")) return;
  // Enemies of the enemy-AI package carry no EnemyMovement: nothing to pause.
  EnemyMovement* movement = enemy.getComponent<EnemyMovement>();
  if (!movement) return;
  // The second delay starts when the first ends: chasing resumes at 4 s and the obstacle returns
  // at 8 s.
  startRoutine(PauseAndAnimate(movement, enemy.getComponent<engine::AnimationController>(), "Entry", 4, 4));
}
