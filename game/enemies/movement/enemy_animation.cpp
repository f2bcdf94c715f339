/*
 * Starts the shared PauseAndAnimate routine when a chasing enemy touches a jump volume, using the
 * handles that created() looks up on the same object.
 */
#include "game/enemies/movement/enemy_animation.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/physics/collider.h"
#include "game/enemies/movement/enemy_movement.h"
#include "game/enemies/movement/enemy_pause.h"

GW_DEFINE_TYPE(EnemyAnimation) {
  t.field("enemymovement", &EnemyAnimation::enemymovement);
  t.field("anim", &EnemyAnimation::anim);
}

void EnemyAnimation::created() {
  enemymovement = getComponent<EnemyMovement>();
  anim = getComponent<engine::AnimationController>();
}

// An enemy already held (attacking, entering, jumping) does not jump.
void EnemyAnimation::triggerEntered(engine::Collider& other) {
  // PauseAndAnimate clears `movement` during the jump, so another jump volume touched in those 2 s
  // starts no second routine.
  if (!other.object().compareTag("jumpColider") || !enemymovement || !enemymovement->movement) return;
  startRoutine(PauseAndAnimate(enemymovement, anim, "jumping", 2, 1));
}
