/*
 * Passes state between the HUD button and MissileLauncher. The launcher writes `missilebool` each
 * frame, and frame() here copies it to the button and its animation. A press goes the other way:
 * missileLaunched() sets `attack`, which the launcher clears after firing.
 */
#include "game/weapons/missile_button_launcher.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/ui/button.h"
#include "game/core/helicopter_rockets_asset.h"
#include "game/weapons/missile_launcher.h"

GW_DEFINE_TYPE(MissileButtonLauncher) {
  t.field("heliObject", &MissileButtonLauncher::heliObject);
  t.field("missileButtonPressed", &MissileButtonLauncher::missileButtonPressed);
  t.method("missileLaunched", &MissileButtonLauncher::missileLaunched);
}

void MissileButtonLauncher::created() {
  // Looked up once; if it is not found, presses do nothing.
  missilebutton = engine::findObject("MissileLAuncher");
  // The first animation controller below the HUD, inactive objects included: the button's pulse.
  for (const auto& child : object().children()) {
    if (auto* controller = child->getComponentInChildren<engine::AnimationController>(true)) {
      anim = controller;
      break;
    }
  }
  // Keeps the button unusable until the launcher has reported a target.
  if (missileButtonPressed) missileButtonPressed->interactable = false;
}

void MissileButtonLauncher::frame() {
  if (anim) anim->setEnabled(missilebool);
  if (missileButtonPressed) missileButtonPressed->interactable = missilebool;
}

void MissileButtonLauncher::missileLaunched() {
  // haveRocket is cleared by the launcher when the count reaches zero, so a press with an empty
  // stock makes no request.
  if (!heliObject || !heliObject->haveRocket || !missilebutton) return;
  if (auto* launcher = missilebutton->getComponentInChildren<MissileLauncher>()) launcher->attack = true;
  if (anim) anim->setEnabled(false);
}
