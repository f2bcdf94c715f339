/*
 * Binds the gun found beneath the player's health object once, on the first frame, and writes that
 * gun's ammunition and state flags directly on a click. The click then starts a routine that
 * raises the idle flag after the wait.
 */
#include "game/weapons/pistol_special_relode.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "game/player/player_health.h"
#include "game/weapons/gun_controller.h"

GW_DEFINE_TYPE(PistolSpecialRelode) {
  t.field("gun_Controller", &PistolSpecialRelode::gun_Controller);
  t.method("relodeClicked", &PistolSpecialRelode::relodeClicked);
}

void PistolSpecialRelode::firstFrame() {
  if (auto* health = engine::findObjectOfType<PlayerHealth>()) {
    gun_Controller = health->object().getComponentInChildren<Gun_Controller>();
  }
}

void PistolSpecialRelode::relodeClicked() {
  if (!gun_Controller || gun_Controller->object().tag() != "AutomaticPistol") return;
  Gun_Controller& gun = *gun_Controller;
  gun.clip = 20;
  gun.AmmoReserve = 500;
  gun.Move = false;
  gun.isEmpty = false;
  gun.EmptyReload = false;
  gun.Reload = true;
  startRoutine(BackToIdle());
}

engine::Routine PistolSpecialRelode::BackToIdle() {
  co_await engine::seconds(0.8f);
  // The handle is tested again because the gun may be gone by the end of the wait.
  if (gun_Controller) gun_Controller->Idle = true;
}
