/*
 * Drives an enemy's chase from one flag: in frame(), `movement` decides whether the agent is on
 * and heading for the player or off, and setRun() keeps the animation in step. Other components
 * hold the enemy by clearing the flag, as PauseAndAnimate does. The stop methods undo what a shock
 * or super jump changed: animator booleans, the body's material and the agent's speed.
 */
#include "game/enemies/movement/enemy_movement.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "game/enemies/movement/change_material.h"

GW_DEFINE_TYPE(EnemyMovement) {
  t.base<Enemy>();
  t.field("navObstacle", &EnemyMovement::navObstacle);
  t.field("player", &EnemyMovement::player);
  t.field("nav", &EnemyMovement::nav);
  t.field("movement", &EnemyMovement::movement);
  t.field("fastRun", &EnemyMovement::fastRun);
  t.method("NavMeshDisable", &EnemyMovement::NavMeshDisable);
  t.method("NavMeshEnable", &EnemyMovement::NavMeshEnable);
  t.method("ElectroStop", &EnemyMovement::ElectroStop);
  t.method("ElectroStop2", &EnemyMovement::ElectroStop2);
  t.method("superjumpStop", &EnemyMovement::superjumpStop);
  t.method("superjumpStop2", &EnemyMovement::superjumpStop2);
}

void EnemyMovement::created() {
  navObstacle = getComponent<engine::NavObstacle>();
  player = engine::findWithTag("Player");
  anim = getComponent<engine::AnimationController>();
  nav = getComponent<engine::NavAgent>();
  setRun(true);
  movement = true;
}

void EnemyMovement::setRun(bool run) {
  engine::AnimationController* a = anim;
  if (!a) return;
  // A new controller asset may number its parameters differently, so the stored id counts only for
  // the asset it came from; a negative id is looked up again on the next call.
  if (a->controller != runAsset_ || runId_ < 0) {
    runAsset_ = a->controller;
    runId_ = a->parameterId("Run");
  }
  a->setBool(runId_, run);
}

// Runs every frame, so a NavMeshDisable from elsewhere lasts one frame while `movement` is set.
void EnemyMovement::frame() {
  if (movement) {
    setRun(true);
    if (nav) {
      if (player) nav->setDestination(player->transform().position());
      nav->setEnabled(true);
    }
  } else {
    setRun(false);
    if (nav) nav->setEnabled(false);
  }
}

void EnemyMovement::NavMeshDisable() {
  if (nav) nav->setEnabled(false);
}

// While `movement` is clear, the next frame() switches the agent off again.
void EnemyMovement::NavMeshEnable() {
  if (nav) nav->setEnabled(true);
}

void EnemyMovement::ElectroStop() {
  if (anim) anim->setBool("Electro", false);
  if (changeMaterial) changeMaterial->materialDefault();
}

void EnemyMovement::ElectroStop2() {
  if (changeMaterial) changeMaterial->materialDefault();
}

void EnemyMovement::superjumpStop() {
  if (anim) anim->setBool("superJump", false);
}

void EnemyMovement::superjumpStop2() {
  // Replaces the 30 set by enemySuperJump with a fixed 3, whatever the agent's speed was before
  // the jump.
  if (nav) nav->speed = 3;
}
