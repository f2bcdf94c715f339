/*
 * Runs a sci-fi gun as a two-state machine, idle or firing, stepped once per frame from the static
 * button flag and the remaining budget. Each frame drains the budget, changes state at most once,
 * updates the walk animation and last of all handles a newly chosen gun. Choosing a gun rereads
 * the components under the player, so the handles used by the other steps always come from the
 * latest read.
 */
#include "game/weapons/turret_fire.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/packages/scifi_effects.h"
#include "engine/physics/queries.h"
#include "engine/ui/image.h"
#include "game/enemies/health/enemy_health.h"
#include "game/weapons/sci_fi_gun_asset.h"

GW_DEFINE_TYPE(TurretFire) {
  t.field("sciFiSO", &TurretFire::sciFiSO);
  t.field("fxController", &TurretFire::fxController);
  t.field("mainCamera", &TurretFire::mainCamera);
  t.field("range", &TurretFire::range);
  t.field("damage", &TurretFire::damage);
  t.field("totalbullet", &TurretFire::totalbullet);
  t.field("currentbullet", &TurretFire::currentbullet);
  t.field("gunBar", &TurretFire::gunBar);
  t.field("anim", &TurretFire::anim);
  t.field("player", &TurretFire::player);
  t.field("isFiring", &TurretFire::isFiring);
  t.field("hudCanvas", &TurretFire::hudCanvas);
  t.method("GunSoUpdate", &TurretFire::GunSoUpdate);
  t.method("moveAnimation", &TurretFire::moveAnimation);
  t.method("HitATarget", &TurretFire::HitATarget);
  t.method("empty", &TurretFire::empty);
}

bool TurretFire::korvatUp() const {
  return engine::Runtime::current().service<engine::Input>().activeDevice().direction.isPressed();
}

// The current gun: its effects controller, its description, the HUD bar and the gun's animation.
void TurretFire::readGun() {
  fxController = player ? player->getComponentInChildren<engine::SciFiEffects>() : nullptr;
  // The cast gives null when the effects carry no asset or one of another type; the budget and
  // damage then keep their earlier values.
  sciFiSO = fxController ? dynamic_cast<SciFiDataAsset*>(fxController->gunAsset) : nullptr;
  if (sciFiSO) {
    totalbullet = static_cast<float>(sciFiSO->totalBullets);
    damage = sciFiSO->damage;
  }
  engine::SceneObject* bar = engine::findObject("AmmoImage");
  gunBar = bar ? bar->getComponent<engine::Image>() : nullptr;
  anim = player ? player->getComponentInChildren<engine::AnimationController>() : nullptr;
}

void TurretFire::created() {
  hudCanvas = engine::findObject("Hud Canvas");
  player = engine::findObject("Player");
  readGun();
  currentbullet = totalbullet;
}

// Each caller first makes sure the gun is firing, which is what keeps the stop event to one per
// burst.
void TurretFire::stopFiring() {
  isFiring = false;
  if (fxController) fxController->Stop();
  OnStopWeapon.invoke();
}

void TurretFire::frame() {
  if (isFiring) {
    currentbullet -= engine::deltaTime();
    // With a budget of 10, 2.5 s of firing leaves 7.5 and a fill of 0.75. The test for a positive
    // total avoids dividing by zero.
    if (gunBar && totalbullet > 0) gunBar->fillAmount = currentbullet / totalbullet;
  }
  // Checked right after the drain, so a burst ends in the frame that uses up the budget. The
  // button may still be held, but the start branch needs a budget above 0.
  if (currentbullet <= 0 && isFiring) {
    stopFiring();
    if (anim) anim->setBool("Fire", false);
  } else if (!isFiring) {
    if (x && currentbullet > 0) {
      isFiring = true;
      if (fxController) fxController->Fire();
      if (anim) anim->setBool("Fire", true);
    }
  } else if (!x) {
    stopFiring();
    if (anim) anim->setBool("Fire", false);
  }
  moveAnimation();
  if (forGunSOUpdate) GunSoUpdate();
}

void TurretFire::moveAnimation() {
  if (anim) anim->setBool("Move", korvatUp());
}

void TurretFire::GunSoUpdate() {
  if (!forGunSOUpdate) return;
  // Must come before readGun, which replaces the effects handle; afterwards the old gun's effect
  // could no longer be stopped through it.
  if (isFiring) stopFiring();
  readGun();
  currentbullet = totalbullet;
  // The bar shows the new budget at once, not only once the gun fires.
  if (gunBar && totalbullet > 0) gunBar->fillAmount = 1;
  // Lowered once the read is done, so one choice gives one refill.
  forGunSOUpdate = false;
}

void TurretFire::HitATarget() {
  if (!mainCamera) return;
  const engine::Transform& eye = mainCamera->transform();
  engine::RaycastHit hit;
  if (!engine::physics::raycast(eye.position(), eye.forward(), &hit, range)) return;
  if (EnemyHealth* enemy = hit.transform->object().getComponent<EnemyHealth>()) {
    enemy->TakeDamage(static_cast<float>(damage));
  }
}

void TurretFire::empty() {}
