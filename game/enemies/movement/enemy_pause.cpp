/*
 * Holds an enemy for one animation, then releases it in two stages, chase first and obstacle
 * later. With delays of 2 and 1, the chase resumes at 2 s and the obstacle returns at 3 s.
 */
#include "game/enemies/movement/enemy_pause.h"

#include "engine/animation/animation_controller.h"
#include "engine/nav/nav_obstacle.h"
#include "game/enemies/movement/enemy_movement.h"

engine::Routine PauseAndAnimate(engine::Ref<EnemyMovement> enemy, engine::Ref<engine::AnimationController> anim,
                                const char* boolean, float firstDelay, float secondDelay) {
  if (!enemy) co_return;
  enemy->movement = false;
  enemy->setEnabled(false);
  enemy->NavMeshDisable();
  if (enemy->navObstacle) enemy->navObstacle->setEnabled(false);
  if (anim) anim->setBool(boolean, true);
  co_await engine::seconds(firstDelay);
  if (anim) anim->setBool(boolean, false);
  // The enemy may be destroyed during a wait, so its handle is tested again after each one.
  if (!enemy) co_return;
  enemy->setEnabled(true);
  enemy->movement = true;
  co_await engine::seconds(secondDelay);
  if (enemy && enemy->navObstacle) enemy->navObstacle->setEnabled(true);
}
