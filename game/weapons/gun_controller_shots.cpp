// The shot of the weapon in hand: muzzle effects, the hit ray, damage, trace, blood, impacts, numbers
// and the magazine counters.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/math/random.h"
#include "engine/packages/ai_agent.h"
#include "engine/packages/damage_number.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigid_body.h"
#include "game/core/idamageble.h"
#include "game/enemies/health/enemy_health.h"
#include "game/interaction/block.h"
#include "game/interaction/interactable.h"
#include "game/player/camera_controller.h"
#include "game/weapons/damage_number_manager.h"
#include "game/weapons/gun_controller.h"

// Plays the effects of a shot and then settles it with a ray from the camera. AddSingleFireEffects
// and HitTargetWhenZoomed each start a routine that waits 0.05 s or slightly more and ends in
// HitATarget, which deals the damage, draws the trace and spawns blood, impact and number. The
// magazine counters stand apart: the shot itself does not touch `clip`, so a caller has to run the
// matching counter as well.
void Gun_Controller::AddSingleFireEffects() { startRoutine(SingleFireEffectsRoutine()); }

// The hit is settled last, so the ray uses the camera's aim after the flash rather than at the
// start of the routine.
engine::Routine Gun_Controller::SingleFireEffectsRoutine() {
  setActive(vibrator, true);
  // Without a wait here the two setActive calls would cancel each other at once.
  co_await engine::seconds(0);
  setActive(vibrator, false);
  for (auto* o : {&MuzzleFlash1, &MuzzleFlash2, &heatDistortion, &MuzzleFlashLight, &ShellEjecting})
    setActive(*o, true);
  co_await engine::seconds(0.05f);
  for (auto* o : {&MuzzleFlash1, &MuzzleFlash2, &heatDistortion, &MuzzleFlashLight, &ShellEjecting})
    setActive(*o, false);
  // The trace is switched off before HitATarget, which switches it on again for the new shot; the
  // other way round the new trace would vanish immediately.
  if (gunLine) gunLine->setEnabled(false);
  if (Smoke) Smoke->emit(1);
  HitATarget();
}

void Gun_Controller::HitTargetWhenZoomed() { startRoutine(ZoomedShotRoutine()); }

// Lets the camera shake for 0.05 s and clears the flag before the hit; mainCamera is tested again
// after the wait because it may have gone meanwhile.
engine::Routine Gun_Controller::ZoomedShotRoutine() {
  if (mainCamera) mainCamera->canShake = true;
  co_await engine::seconds(0.05f);
  if (mainCamera) mainCamera->canShake = false;
  HitATarget();
}

engine::Routine Gun_Controller::HideTrace() {
  co_await engine::seconds(0.05f);
  if (gunLine) gunLine->setEnabled(false);
}

void Gun_Controller::HitATarget() {
  if (!mainCamera) return;
  const engine::Transform& eye = mainCamera->transform();
  engine::RaycastHit hit;
  // A miss within `range` ends the shot here, with no trace, damage or effect.
  if (!engine::physics::raycast(eye.position(), eye.forward(), &hit, range)) return;
  engine::SceneObject& target = hit.transform->object();

  // A door's barricade block takes 100 before its own scaling.
  if (auto* block = target.getComponent<Tessik::Block>()) block->TakeDamage(-100);

  if (gunLine && FireSpotposition) {
    // The trace starts at FireSpotposition although the ray started at the camera, so the two
    // lines meet only at the hit point.
    gunLine->setPosition(0, FireSpotposition->transform().position());
    gunLine->setPosition(1, hit.point);
    gunLine->setEnabled(true);
    startRoutine(HideTrace());
  }

  EnemyHealth* enemy = target.getComponent<EnemyHealth>();
  Idamageble* damageable = target.getComponent<Idamageble>();
  if (damageable) damageable->TakeDamage(static_cast<float>(damage));

  // Shots push free rigid bodies, but not interactables.
  if (hit.rigidBody && !hit.collider->object().getComponent<Interactable>()) {
    // The push goes into the surface: a normal of (0, 0, -1) with impactForce 30 gives (0, 0, 30).
    hit.rigidBody->addForce(-hit.normal * impactForce, engine::ForceMode::Force);
  }

  const engine::Quat alongNormal = engine::lookRotation(hit.normal);
  if (enemy && blood) engine::destroy(engine::instantiate(*blood, hit.point, alongNormal), 2);

  if (auto* ai = target.getComponent<engine::AiAgent>()) {
    ai->damage(static_cast<float>(damage), engine::AttackerType::Player, &object().root().transform(), 200, false);
    if (target.getComponent<DontSpawnNumbers>()) return;
    DamageNumberManager* numbers = DamageNumberManager::instance.get();
    if (!numbers) return;
    engine::Template* numberTemplate;
    float value;
    // Asked after the damage above, so the killing shot already gets the kill number, which skips
    // the CanSpawnNumber limit.
    if (ai->isDead()) {
      numberTemplate = numbers->killEnemyNumber;
      value = 0;
    } else {
      if (!numbers->CanSpawnNumber()) return;
      numbers->SpawnedNumber();
      // Only the displayed value varies: damage 30 with numberRandomness 5 shows 25 to 35, while
      // the agent was dealt exactly 30.
      value = static_cast<float>(
          engine::random::rangeInclusive(damage - numbers->numberRandomness, damage + numbers->numberRandomness));
      numberTemplate = numbers->hitEnemyNumber;
    }
    if (!numberTemplate) return;
    if (engine::DamageNumber* number = engine::DamageNumber::spawn(*numberTemplate, value, hit.point)) {
      // The id makes the group differ between targets but stay the same for repeated hits on one.
      number->combinationGroup += std::to_string(target.instanceId());
    }
  } else if (damageable && Impact) {
    // Reached only for damageable targets without an AiAgent.
    engine::destroy(engine::instantiate(*Impact, hit.point, alongNormal), 2);
  }
}

// Spends one round on every second counted call: CounterSpeed goes 2, 1, 0 and is then set back to
// 2.
void Gun_Controller::AutoFireAmmoCounter() {
  if (!mouse_0() || clip < 1) return;
  CounterSpeed -= 1;
  if (CounterSpeed == 0) {
    clip -= 1;
    CounterSpeed = 2;
  }
}

void Gun_Controller::SingleFireAmmoCounter() {
  // The test for at least one round keeps `clip` from going below zero.
  if (mouse_0() && clip >= 1) clip -= 1;
}
