/*
 * Holds an enemy's health and carries it from a hit to its removal. TakeDamage subtracts the
 * amount, updates the bar and starts the short hit reactions. The hit that brings health to 0 or
 * below lowers the count of living enemies and calls EnemyDeath, which stops the body, adds the
 * score and schedules newVoid. Meanwhile frame advances the dissolve until newVoid deactivates the
 * object, which is not destroyed and so can be activated again.
 */
#include "game/enemies/health/enemy_health.h"

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/fx/renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/score_manager.h"
#include "game/core/weapon_in_hand.h"
#include "game/enemies/movement/enemy_movement.h"
#include "game/enemies/waves/wave_spawner.h"

GW_DEFINE_TYPE(EnemyHealth) {
  // Ties this type to Enemy's definition, where health and the partner references are registered.
  t.base<Enemy>();
  t.field("EnemyRigidbody", &EnemyHealth::EnemyRigidbody);
  t.field("boxCollider", &EnemyHealth::boxCollider);
  t.field("sphereCollider", &EnemyHealth::sphereCollider);
  t.field("navMeshAgent", &EnemyHealth::navMeshAgent);
  t.field("healthBar", &EnemyHealth::healthBar);
  t.field("startHealth", &EnemyHealth::startHealth);
  t.field("enemyAudio", &EnemyHealth::enemyAudio);
  t.field("enemyShadow", &EnemyHealth::enemyShadow);
  t.field("mainGunScript", &EnemyHealth::mainGunScript);
  t.field("scoreValue", &EnemyHealth::scoreValue);
  t.field("healthBarObject", &EnemyHealth::healthBarObject);
  t.field("disolvevalue", &EnemyHealth::disolvevalue);
  t.field("DisolveSpeed", &EnemyHealth::DisolveSpeed);
  t.field("_renderer", &EnemyHealth::_renderer);
  t.field("Health", &EnemyHealth::health_);
  t.method("Init", &EnemyHealth::Init);
  t.method("TakeDamage", &EnemyHealth::TakeDamage);
  t.method("EnemyDeath", &EnemyHealth::EnemyDeath);
  t.method("disolveMethod", &EnemyHealth::disolveMethod);
  t.method("ActivateRugdoll", &EnemyHealth::ActivateRugdoll);
  t.method("Destroy", &EnemyHealth::Destroy);
  t.method("newVoid", &EnemyHealth::newVoid);
}

namespace {
constexpr const char* kDissolve = "_DissolveAmount";
}  // namespace

void EnemyHealth::created() {
  mainGunScript = engine::findObjectOfType<WeaponInHand>();
  EnemyRigidbody = getComponent<engine::RigidBody>();
  enemyAudio = getComponent<engine::AudioSource>();
  healthBarObject = object().getComponentInChildren<engine::Canvas>();
  _renderer = object().getComponentInChildren<engine::Renderer>();
  _propBlock = engine::MaterialPropertyBlock();
}

// Deactivation leaves the dissolve where it had got to, so each activation starts it again from
// 0.1.
void EnemyHealth::activated() { disolvevalue = 0.1f; }

// The whole-number starting health becomes both the current health and startHealth, the divisor
// for the bar. This runs from Enemy::firstFrame, not on activation, so a reused enemy gets its
// health back from Behaviour instead.
void EnemyHealth::Init() {
  Enemy::Init();
  startHealth = static_cast<float>(health);
  health_ = static_cast<float>(health);
}

void EnemyHealth::frame() {
  disolveMethod();
  // Fetched after the dissolve step, so the next step writes into the block the renderer holds
  // now.
  if (_renderer) _renderer->getPropertyBlock(_propBlock);
}

void EnemyHealth::TakeDamage(float amount) {
  // A dead enemy takes no more damage; the hit only keeps its agent off.
  if (health_ <= 0) {
    if (enemyMOV) enemyMOV->NavMeshDisable();
    return;
  }
  health_ -= amount;
  engine::log::debug("enemy per hamla hua hai ");
  startRoutine(EnableDisableHealthBar());
  if (enemyAudio) enemyAudio->play();
  engine::log::debug("you can play animation of hit");
  // With a starting health of 200, a hit that leaves 150 sets the fill to 0.75.
  if (healthBar) healthBar->fillAmount = health_ / startHealth;
  startRoutine(Screaming());
  // The check at the top turns away hits on a dead enemy, so the count and the score change once
  // per death however many hits follow.
  if (health_ <= 0) {
    WaveSpawner::EnemiesAlive -= 1;
    EnemyDeath();
  }
  // An absolute threshold, not a fraction of the starting health.
  if (health_ <= 50 && mainGunScript) startRoutine(mainGunScript->AfterShootImage());
}

void EnemyHealth::EnemyDeath() {
  disableAllCollider();
  if (enemyMOV) enemyMOV->NavMeshDisable();
  engine::log::debug(object().name() + " Enemy DEAD");
  if (navMeshAgent) navMeshAgent->speed = 0;
  DestroyEnemyShadow();
  // A kinematic body is no longer moved by forces or collisions, so the corpse stays put until it
  // is deactivated.
  if (EnemyRigidbody) {
    EnemyRigidbody->isKinematic = true;
    EnemyRigidbody->freezeRotation = true;
  }
  ActivateRugdoll();
  ScoreManager::score += scoreValue;
  startRoutine(DelayinDisappear());
  // Names the method by string, so a rename must change this text and the registered name
  // together.
  invoke("newVoid", 2);
}

void EnemyHealth::disolveMethod() {
  // Does nothing for a living enemy, which is why frame can call it without a check of its own.
  if (health_ > 0 || !_renderer) return;
  // Grows by the fixed step once per frame, so the dissolve's pace follows the frame rate.
  disolvevalue += engine::fixedDeltaTime() * DisolveSpeed;
  _propBlock.setFloat(kDissolve, disolvevalue);
  _renderer->setPropertyBlock(_propBlock);
}

// Only switches the animation controller off; no physics bodies are set up here.
void EnemyHealth::ActivateRugdoll() {
  if (anim) anim->setEnabled(false);
}

engine::Routine EnemyHealth::EnableDisableHealthBar() {
  if (!healthBarObject) co_return;
  healthBarObject->setEnabled(true);
  co_await engine::seconds(0.6f);
  if (healthBarObject) healthBarObject->setEnabled(false);
}

// Makes the enemy pause on a hit: navigation is turned off while the scream flag is set, and both
// are reversed after half a second.
engine::Routine EnemyHealth::Screaming() {
  if (anim) anim->setBool("Scream", true);
  if (enemyMOV) enemyMOV->NavMeshDisable();
  co_await engine::seconds(0.5f);
  if (anim) anim->setBool("Scream", false);
  if (enemyMOV) enemyMOV->NavMeshEnable();
}

// Adds one extra dissolve step 1.5 s after the death, on top of those frame takes, and still
// before the deactivation at 2 s.
engine::Routine EnemyHealth::DelayinDisappear() {
  co_await engine::seconds(1.5f);
  disolveMethod();
  engine::log::debug("disolve is called");
}

void EnemyHealth::disableAllCollider() {
  if (boxCollider) boxCollider->setEnabled(false);
  if (sphereCollider) sphereCollider->setEnabled(false);
}

void EnemyHealth::DestroyEnemyShadow() {
  if (enemyShadow) enemyShadow->setActive(false);
}

void EnemyHealth::Destroy() { object().setActive(false); }

void EnemyHealth::newVoid() {
  engine::log::debug("newvoid is called");
  object().setActive(false);
}
