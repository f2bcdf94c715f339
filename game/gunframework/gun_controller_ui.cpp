/*
 * Drives the gun HUD by polling. UpdateGunUI stores the handler on show and sets what changes only
 * with the gun, while frame reads the ammunition from that handler each time, so shots and reloads
 * need no call here. ShowHitmarker and frame share showingHit, a countdown in seconds that holds
 * the marker before it fades.
 */
#include "game/gunframework/gun_controller_ui.h"

#include <string>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/gunframework/crosshair.h"
#include "game/gunframework/gun_handler.h"

GW_DEFINE_TYPE(GunControllerUI) {
  t.field("gunImage", &GunControllerUI::gunImage);
  t.field("hitmarkerImage", &GunControllerUI::hitmarkerImage);
  t.field("ammoText", &GunControllerUI::ammoText);
  t.field("crosshair", &GunControllerUI::crosshair);
  t.field("currentGun", &GunControllerUI::currentGun);
  t.field("showingHit", &GunControllerUI::showingHit);
}

void GunControllerUI::firstFrame() {
  // Hidden through alpha and not by disabling the image, because frame fades this same alpha.
  if (hitmarkerImage) hitmarkerImage->color = engine::Color{1, 1, 1, 0};
  crosshair = engine::findObjectOfType<CrosshairController>();
}

void GunControllerUI::UpdateGunUI(GunHandler* gunHandler) {
  GunObject* gun = gunHandler ? gunHandler->gun : nullptr;
  if (gun && !gun->gunIcon.empty() && gunImage) gunImage->sprite = gun->gunIcon;
  if (gun && ammoText) {
    if (auto* rect = ammoText->getComponent<engine::UiRect>()) rect->setOffsetMax({-gun->ammoOffsetX, 0});
  }
  currentGun = gunHandler;
}

void GunControllerUI::ShowHitmarker(bool killed) {
  if (hitmarkerImage) hitmarkerImage->color = killed ? engine::colors::red : engine::colors::white;
  showingHit = 0.1f;
}

void GunControllerUI::SetCrosshair(float s, bool h) {
  if (crosshair) crosshair->SetCrosshair(s, h);
}

void GunControllerUI::frame() {
  GunHandler* gun = currentGun.get();
  const bool hasIcon = gun && gun->gun && !gun->gun->gunIcon.empty();
  if (gunImage) gunImage->setEnabled(hasIcon);
  if (ammoText) ammoText->setEnabled(gun != nullptr);
  // At 60 frames per second the 0.1 s hold lasts about six frames; after that each frame takes
  // away about 27% (16 / 60) of the alpha that is left.
  if (showingHit > 0) {
    showingHit -= engine::deltaTime();
  } else if (hitmarkerImage) {
    hitmarkerImage->color.a = engine::lerp(hitmarkerImage->color.a, 0.0f, engine::deltaTime() * 16);
  }
  if (gun && ammoText) {
    std::string text = std::to_string(gun->ammoInClip);
    // A startingClips of -1 marks a gun without reserve, so the total is left out; 0 still shows
    // it, as in "12 | 0".
    if (gun->gun && gun->gun->startingClips >= 0) text += " | " + std::to_string(gun->totalAmmo);
    ammoText->text = text;
  }
}
