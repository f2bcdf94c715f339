/*
 * Aims the helicopter's launcher and fires on request. UpdateTarget refreshes `target` on a timer,
 * while frame() turns the turret, reports to the HUD through `missilebool` and handles the
 * countdown and `attack`. The rocket stock lives in the asset reached through the HUD button
 * component, so without that component no rockets are counted.
 */
#include "game/weapons/missile_launcher.h"

#include <cmath>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "game/core/helicopter_rockets_asset.h"
#include "game/weapons/launcher_target.h"
#include "game/weapons/missile_button_launcher.h"

GW_DEFINE_TYPE(MissileLauncher) {
  t.field("attack", &MissileLauncher::attack);
  t.field("target", &MissileLauncher::target);
  t.field("range", &MissileLauncher::range);
  t.field("fireRate", &MissileLauncher::fireRate);
  t.field("fireCountdown", &MissileLauncher::fireCountdown);
  t.field("enemyTag", &MissileLauncher::enemyTag);
  t.field("partToRotate", &MissileLauncher::partToRotate);
  t.field("MissilePrefab", &MissileLauncher::MissilePrefab);
  t.field("firePoint", &MissileLauncher::firePoint);
  t.method("UpdateTarget", &MissileLauncher::UpdateTarget);
  t.method("Shoot", &MissileLauncher::Shoot);
}

void MissileLauncher::firstFrame() {
  if (engine::SceneObject* hud = engine::findObject("Hud Canvas")) {
    missileButtonLauncher = hud->getComponent<MissileButtonLauncher>();
    missilebuttonAnimation = hud;
  }
  // The name must match the one registered for the method above.
  invokeRepeating("UpdateTarget", 0, 0.5f);
}

void MissileLauncher::UpdateTarget() { target = nearestTarget(transform().position(), enemyTag, range); }

void MissileLauncher::frame() {
  HelicopDataAsset* heli = missileButtonLauncher ? missileButtonLauncher->heliObject : nullptr;
  if (heli && heli->_RocketCount <= 0) heli->haveRocket = false;
  // Cleared before the target test, so that losing the target also disables the button.
  if (missileButtonLauncher) missileButtonLauncher->missilebool = false;
  if (!target) return;
  if (partToRotate) {
    const engine::Vec3 d = target->position() - partToRotate->position();
    // Height is ignored and +z counts as zero: d = (1, 5, 1) gives 45 degrees, d = (0, 5, 3) gives
    // 0.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    partToRotate->setRotation(engine::eulerToQuat({0, yaw, 0}));
  }
  const bool rocketsLeft = heli && heli->_RocketCount > 0;
  if (missileButtonLauncher) missileButtonLauncher->missilebool = rocketsLeft;
  if (fireCountdown <= 0) {
    if (attack) {
      Shoot();
      // Cleared so that one press fires one rocket.
      attack = false;
      if (missileButtonLauncher) missileButtonLauncher->missilebool = false;
      if (heli) heli->_RocketCount -= 1;
    }
    // Restarts with or without a shot, so a request may wait for the current period to end: at
    // fireRate 0.5 that is up to 2 s. It runs down only while there is a target.
    fireCountdown = 1 / fireRate;
  }
  fireCountdown -= engine::deltaTime();
}

void MissileLauncher::Shoot() {
  if (MissilePrefab && firePoint) launchHomingRocket(*MissilePrefab, *firePoint, target, object());
}
