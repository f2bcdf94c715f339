/*
 * Runs the frame-by-frame control of the carried guns. frame() refreshes gunHandler from
 * selectedGun, and the steps after it work on that cached gun. Their order matters: aiming settles
 * the status, the spread follows it, and the wind-up timer advances before the fire step compares
 * it with the gun's fireDelay. Firing and reloading run only in status ready or aiming, so a gun
 * being swapped can do neither. A gun that runs dry is queued by index in autoReloadGun, and the
 * fire step starts its reload before letting it shoot again.
 */
#include "game/gunframework/gun_controller.h"

#include <algorithm>

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "game/gunframework/crosshair.h"
#include "game/gunframework/gun_controller_helper.h"
#include "game/gunframework/gun_controller_ui.h"
#include "game/gunframework/gun_handler.h"
#include "game/gunframework/hand_sway.h"
#include "game/player/camera_movement.h"
#include "game/player/modular/camera_motion.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_input.h"

GW_ENUM_NAMES(GunController::GunControlStatus,
              {{"ready", 0}, {"aiming", 1}, {"swapping", 2}, {"takingOut", 3}, {"blocked", 4}, {"none", 5}});

GW_DEFINE_TYPE(GunController) {
  t.field("globalGunAni", &GunController::globalGunAni);
  t.field("damageLayer", &GunController::damageLayer);
  t.field("gunInventory", &GunController::gunInventory);
  t.field("status", &GunController::status);
  t.field("collisionLayer", &GunController::collisionLayer);
  t.field("selectedGun", &GunController::selectedGun);
  t.field("toggleADS", &GunController::toggleADS);
  t.field("actionADSMultiplier", &GunController::actionADSMultiplier);
  t.field("crouchADSMultiplier", &GunController::crouchADSMultiplier);
  t.field("fireTimer", &GunController::fireTimer);
  t.field("fireDelayTimer", &GunController::fireDelayTimer);
  t.field("crouchValue", &GunController::crouchValue);
  t.field("bulletSpread", &GunController::bulletSpread);
  t.field("continuousShots", &GunController::continuousShots);
  t.field("semiCalculations", &GunController::semiCalculations, {1, 1000});
  t.field("putAwayGun", &GunController::putAwayGun);
  t.field("onShootUp", &GunController::onShootUp);
  t.field("lastInput", &GunController::lastInput);
  t.field("shootingGun", &GunController::shootingGun);
  t.field("autoReloadGun", &GunController::autoReloadGun);
  t.field("source", &GunController::source);
  t.field("helper", &GunController::helper);
  t.field("ui", &GunController::ui);
  t.field("gunHandler", &GunController::gunHandler);
  t.field("input", &GunController::input);
  t.field("animateFOV", &GunController::animateFOV);
  t.field("cameraMovement", &GunController::cameraMovement);
  t.field("player", &GunController::player);
  t.field("weaponSwaying", &GunController::weaponSwaying);
  t.field("playerStatus", &GunController::playerStatus);
  t.field("armPos", &GunController::armPos);
  t.method("PlayerStatusChange", &GunController::PlayerStatusChange);
  t.method("RefillAmmo", &GunController::RefillAmmo);
  t.method("ChangeSelectedGun", &GunController::ChangeSelectedGun);
  t.method("TakeOutSelectedGun", &GunController::TakeOutSelectedGun);
  t.method("TakenGunOut", &GunController::TakenGunOut);
}

// The helper's first frame has already run and left the guns it initialised active, so ResetGuns
// at the end hides all but the selected one.
void GunController::firstFrame() {
  source = getComponent<engine::AudioSource>();
  helper = getComponent<GunControllerHelper>();
  weaponSwaying = getComponent<HandSway>();
  input = object().getComponentInParent<PlayerInput>();
  animateFOV = object().getComponentInParent<AnimateFOV>();
  cameraMovement = object().getComponentInParent<CameraMovement>();
  player = object().getComponentInParent<PlayerController>();
  ui = engine::findObjectOfType<GunControllerUI>();
  if (!ui) engine::log::error("GunControllerUI not found, please add PlayerUI prefab");
  ResetGuns();
}

void GunController::ResetGuns() {
  autoReloadGun.clear();
  status = GunControlStatus::ready;
  for (const auto& handler : gunInventory) {
    if (handler) handler->object().setActive(false);
  }
  if (GunHandler* selected = SelectedGun()) {
    selected->object().setActive(true);
    if (ui) ui->UpdateGunUI(selected);
  }
}

void GunController::PlayerStatusChange(int s) { playerStatus = static_cast<Status>(s); }

bool GunController::gunSelected() const {
  return selectedGun >= 0 && selectedGun < static_cast<int>(gunInventory.size());
}

GunHandler* GunController::SelectedGun() const { return gunSelected() ? gunInventory[selectedGun].get() : nullptr; }

bool GunController::fireHeld() const { return input && input->shooting(); }

// Reloading blocks fire in any case; from Status::sliding upwards the gun must allow it with
// canFireWhileActing.
bool GunController::gunCanShoot() const {
  const GunHandler* gun = gunHandler.get();
  if (!gun || !gun->gun || gun->isReloading()) return false;
  return playerStatus < Status::sliding || gun->gun->canFireWhileActing;
}

// The base spread for the player's status, before aiming is applied. With a gun spread of 0.02 and
// the default multipliers, crouching gives 0.015 and a status above crouching 0.025.
float GunController::CurrentBulletSpread() const {
  const GunHandler* gun = gunHandler.get();
  const float spread = gun && gun->gun ? gun->gun->bulletSpread : 0.01f;
  if (playerStatus > Status::crouching) return spread * actionADSMultiplier;
  if (playerStatus == Status::crouching) return spread * crouchADSMultiplier;
  return spread;
}

float GunController::DelayPercent() const {
  const GunHandler* gun = gunHandler.get();
  if (!gun || !gun->gun || gun->gun->fireDelay <= 0) return 1;
  return fireDelayTimer / gun->gun->fireDelay;
}

void GunController::SetSway(float multiplier) {
  if (weaponSwaying) weaponSwaying->SetSwayMultiplier(multiplier);
}

void GunController::frame() {
  GlobalAnimationHandler();
  // Taken anew each frame because a switch changes what selectedGun points to. During a swap it
  // already names the next gun, not the one being put away.
  gunHandler = gunSelected() ? SelectedGun() : nullptr;
  AimingHandler();
  SpreadHandler();
  if (gunHandler && player) gunHandler->UpdateSprint(player->isSprinting());
  FireDelayHandler();
  SwitchWeaponHandler();
  if (status == GunControlStatus::ready || status == GunControlStatus::aiming) {
    FireGunHandler();
    ManualReloadHandler();
  }
}

void GunController::GlobalAnimationHandler() {
  if (!globalGunAni) return;
  const bool low = (player && player->isCrouching()) || isAiming();
  // isAiming() still holds last frame's answer here, as AimingHandler runs later. Each step covers
  // part of the remaining distance, 4% at 0.02 s a frame, so the pose slows as it nears its end.
  crouchValue = engine::lerp(crouchValue, low ? 1.0f : 0.0f, engine::deltaTime() * 2);
  globalGunAni->setBool("walking", player && player->isWalking());
  globalGunAni->setFloat("crouch", crouchValue);
}

void GunController::AimingHandler() {
  GunHandler* gun = gunHandler.get();
  if (!gun || !gun->gun) {
    // Status none keeps firing and reloading off until TakenGunOut or ResetGuns sets ready again.
    status = GunControlStatus::none;
    SetSway(1);
    if (ui) ui->SetCrosshair(0.01f, true);
    return;
  }
  if (status == GunControlStatus::ready || status == GunControlStatus::aiming) {
    // A busy gun or player drops the aim, toggled or not, so a toggled aim must be asked for again
    // afterwards. The outer test keeps swapping and takingOut out of here, so aiming input cannot
    // cut a swap short.
    if (gun->status > GunHandler::GunStatus::aiming || playerStatus > Status::crouching) {
      status = GunControlStatus::ready;
    } else if (!toggleADS) {
      status = input && input->aiming() ? GunControlStatus::aiming : GunControlStatus::ready;
    } else if (input && input->aim()) {
      status = isAiming() ? GunControlStatus::ready : GunControlStatus::aiming;
    }
  }
  AdjustFOV(isAiming());
  if (!gun->isReloading()) gun->AimDownSights(isAiming());
  if (ui) ui->SetCrosshair(isAiming() ? 0.01f : bulletSpread, isAiming());
  SetSway(isAiming() ? gun->gun->aimDownMultiplier : 1.0f);
}

void GunController::AdjustFOV(bool aiming) {
  const GunHandler* gun = SelectedGun();
  if (animateFOV && gun && gun->gun) animateFOV->SetFOV(aiming, gun->gun->aimFOV, gun->gun->aimDownSpeed);
}

void GunController::SpreadHandler() {
  const GunHandler* gun = gunHandler.get();
  if (!gun || !gun->gun) {
    bulletSpread = 0.01f;
    return;
  }
  const GunObject& g = *gun->gun;
  float target = CurrentBulletSpread();
  const float dt = engine::deltaTime();
  float rate = dt * 4;
  if (isAiming()) {
    target *= g.aimSpreadMultiplier;
    // The gun's own aiming speed sets the pace: aimDownSpeed 8 with aimDownMultiplier 0.5 gives dt
    // * 4, the same as from the hip.
    rate = dt * g.aimDownSpeed * (1 - g.aimDownMultiplier);
  }
  if (g.canFireWhileDelayed) {
    const float p = DelayPercent();
    // Follows the wind-up directly, without easing over time: p = 0 gives the gun's plain spread,
    // p = 1 a quarter of the target. At p = 0.5, with a target equal to the plain spread, the
    // result is 0.8125 of it.
    bulletSpread = engine::lerp(g.bulletSpread, target * (4 - 3 * p) / 4, p);
  } else {
    bulletSpread = engine::lerp(bulletSpread, target, rate);
  }
}

void GunController::FireDelayHandler() {
  const GunHandler* gun = gunHandler.get();
  if (!gun || !gun->gun) {
    fireDelayTimer = 0;
    return;
  }
  const float dt = engine::deltaTime();
  if (gunCanShoot() && fireHeld()) {
    fireDelayTimer += dt;
  } else {
    // Letting go drains the timer instead of clearing it: with fireCooldownSpeed 2, a wind-up of
    // 0.5 s is gone in 0.25 s.
    fireDelayTimer -= dt * gun->gun->fireCooldownSpeed;
  }
  // The upper bound lets a full wind-up be held. A gun with fireDelay 0 stays at 0, which passes
  // the test in FireGunHandler at once.
  fireDelayTimer = std::clamp(fireDelayTimer, 0.0f, gun->gun->fireDelay);
}

void GunController::SwitchWeaponHandler() {
  if (shootingGun || playerStatus > Status::sprinting || !gunSelected() || !input) return;
  const float scroll = input->mouseScroll();
  if (scroll >= 0.1f) {
    ChangeSelectedGun(1);
  } else if (scroll <= -0.1f) {
    ChangeSelectedGun(-1);
  }
}

// Turns the held state into a release signal: the first frame without the button raises onShootUp,
// and a second one lowers it.
void GunController::HandleOnShootUp() {
  if (fireHeld()) {
    lastInput = true;
  } else if (lastInput) {
    onShootUp = true;
    lastInput = false;
  } else {
    onShootUp = false;
  }
}

void GunController::FireGunHandler() {
  // Comes before the early returns so that a release is noticed even while the fire interval runs.
  HandleOnShootUp();
  GunHandler* gun = gunHandler.get();
  if (gun) gun->OnDelayCall(fireDelayTimer);
  if (fireTimer > 0) {
    fireTimer -= engine::deltaTime();
    return;
  }
  if (!gun || !gun->gun || shootingGun) return;
  const GunObject& g = *gun->gun;
  // A queued gun does not shoot. It leaves the queue only when ReloadSelectedGun reports success;
  // until then later frames try again.
  if (std::find(autoReloadGun.begin(), autoReloadGun.end(), gun->gunIndex) != autoReloadGun.end()) {
    if (playerStatus <= Status::sprinting && gun->CanReload() && !gun->isReloading() && ReloadSelectedGun()) {
      std::erase(autoReloadGun, gun->gunIndex);
    }
    return;
  }
  if ((fireDelayTimer < g.fireDelay && !g.canFireWhileDelayed) || !gunCanShoot()) return;
  if (g.shooting == GunObject::ShootType::auto_ && fireHeld()) {
    // Automatic fire counts its shots here for the recoil pattern; the other modes restart at 0
    // and count inside their routines.
    continuousShots += 1;
  } else if (g.shooting != GunObject::ShootType::auto_ && (g.fireWhenPressedUp ? onShootUp : fireHeld())) {
    continuousShots = 0;
  } else {
    return;
  }
  FireGun();
}

void GunController::ManualReloadHandler() {
  GunHandler* gun = gunHandler.get();
  if (shootingGun || !gun || playerStatus > Status::sprinting || !input || !input->reload()) return;
  if (gun->CanReload()) ReloadSelectedGun();
}

bool GunController::ReloadSelectedGun() {
  GunHandler* gun = gunHandler.get();
  if (!gun) return false;
  if (gun->gun && gun->gun->reloadSFX && source) {
    source->clip = gun->gun->reloadSFX;
    // The sound starts as far in as the reload does: a start point of 0.25 in a 2 s clip begins at
    // 0.5 s.
    source->setTime(gun->gun->reloadSFX->length * gun->getReloadStartPoint());
    source->play();
  }
  return gun->ReloadGun();
}

// Queues a gun at most once. A gun with negative startingClips is turned away, so the queue never
// holds up its fire.
void GunController::AutoReloadGun(int index) {
  if (index < 0 || index >= static_cast<int>(gunInventory.size())) return;
  const GunHandler* gun = gunInventory[index].get();
  if (!gun || !gun->gun || gun->gun->startingClips < 0) return;
  if (std::find(autoReloadGun.begin(), autoReloadGun.end(), index) == autoReloadGun.end()) {
    autoReloadGun.push_back(index);
  }
}
