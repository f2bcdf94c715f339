/*
 * Shows or hides a HUD prompt as the player enters or leaves the volume, and polls a static flag
 * of WeaponSwitching for the choice of a gun. Seeing the flag consumes it and starts the delayed
 * removal.
 */
#include "game/weapons/sci_fi_weapon_indicator.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/weapons/weapon_switching.h"

GW_DEFINE_TYPE(SciFiWeaponIndicator) {
  t.field("canvas", &SciFiWeaponIndicator::canvas);
  t.field("childObjectNO", &SciFiWeaponIndicator::childObjectNO);
}

void SciFiWeaponIndicator::firstFrame() {
  canvas = engine::findObject("Hud Canvas");
  // A choice made before this pickup's level began (an earlier try of the level, whose pickup was
  // already gone) is not a pickup of this one.
  WeaponSwitching::sciFiContainerTrigger = false;
}

void SciFiWeaponIndicator::showPrompt(bool shown) const {
  // A negative index has to stop here: cast to size_t, -1 would become a huge child number.
  if (!canvas || childObjectNO < 0) return;
  if (engine::SceneObject* prompt = canvas->child(static_cast<size_t>(childObjectNO))) prompt->setActive(shown);
}

void SciFiWeaponIndicator::triggerEntered(engine::Collider& other) {
  if (other.object().compareTag("Player")) showPrompt(true);
}

void SciFiWeaponIndicator::triggerExited(engine::Collider& other) {
  if (other.object().compareTag("Player")) showPrompt(false);
}

void SciFiWeaponIndicator::frame() {
  if (!WeaponSwitching::sciFiContainerTrigger) return;
  // Cleared before the routine starts; left set, it would start another removal on each frame of
  // the one-second wait.
  WeaponSwitching::sciFiContainerTrigger = false;
  startRoutine(RemoveAfterPickup());
}

engine::Routine SciFiWeaponIndicator::RemoveAfterPickup() {
  co_await engine::seconds(1);
  engine::destroy(object());
}
