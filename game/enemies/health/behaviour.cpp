#include "game/enemies/health/behaviour.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/fx/renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/movement/enemy_movement.h"

GW_DEFINE_TYPE(Behaviour) {
  t.field("nav", &Behaviour::nav);
  t.field("enemyHealth", &Behaviour::enemyHealth);
  t.field("anim", &Behaviour::anim);
  t.field("movement", &Behaviour::movement);
  t.field("sphereCol", &Behaviour::sphereCol);
  t.field("boxCol", &Behaviour::boxCol);
}

void Behaviour::activated() { startRoutine(ResetEnemy()); }

// The rigid body stays kinematic with its rotation frozen, and startHealth and the bar's fill keep
// their values: the reset does not touch them.
engine::Routine Behaviour::ResetEnemy() {
  co_await engine::seconds(0.5f);
  nav = getComponent<engine::NavAgent>();
  if (nav) {
    // Off and on again snaps the agent to where the spawner put the body.
    nav->setEnabled(false);
    nav->setEnabled(true);
    nav->speed = 1.5f;
  }
  enemyHealth = getComponent<EnemyHealth>();
  if (enemyHealth) enemyHealth->SetHealth(100);
  movement = getComponent<EnemyMovement>();
  if (movement) movement->setEnabled(true);
  engine::log::debug("health filled");
  anim = getComponent<engine::AnimationController>();
  if (anim) anim->setEnabled(true);
  if (enemyHealth) {
    if (enemyHealth->enemyShadow) enemyHealth->enemyShadow->setActive(true);
    if (enemyHealth->_renderer) {
      enemyHealth->_renderer->getPropertyBlock(enemyHealth->_propBlock);
      enemyHealth->_propBlock.setFloat("_DissolveAmount", 0);
      enemyHealth->_renderer->setPropertyBlock(enemyHealth->_propBlock);
    }
  }
  boxCol = getComponent<engine::BoxCollider>();
  if (boxCol) boxCol->setEnabled(true);
  sphereCol = getComponent<engine::SphereCollider>();
  if (sphereCol) sphereCol->setEnabled(true);
}
