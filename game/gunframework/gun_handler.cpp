/*
 * Keeps one gun's ammunition, status and pose, and leaves the timing of reloads and swaps to
 * animation events. ReloadGun and PutAwayWeapon only start a motion; ReloadAmmo and GunIsAway
 * finish the work when the motion raises its event. The shared status decides what is allowed in
 * between, and forceReload carries an unfinished reload over from put-away to the next take-out.
 * Each frame then eases the aim pose and the recoil and adds them up.
 */
#include "game/gunframework/gun_handler.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/template.h"
#include "engine/math/random.h"
#include "game/gunframework/gun_bullet_spawn.h"
#include "game/gunframework/gun_handler_listener.h"
#include "game/player/modular/transform_helper.h"

GW_ENUM_NAMES(GunHandler::GunStatus, {{"idle", 0}, {"aiming", 1}, {"reloading", 2}, {"putAway", 3}, {"takingOut", 4}});

GW_DEFINE_TYPE(GunHandler) {
  t.field("gun", &GunHandler::gun);
  t.field("handIKTarget", &GunHandler::handIKTarget);
  t.field("bulletSpawn", &GunHandler::bulletSpawn);
  t.field("status", &GunHandler::status);
  t.field("gunIndex", &GunHandler::gunIndex);
  t.field("ammoInClip", &GunHandler::ammoInClip);
  t.field("totalAmmo", &GunHandler::totalAmmo);
  t.field("motions", &GunHandler::motions);
  t.field("aimPos", &GunHandler::aimPos);
  t.field("recoil", &GunHandler::recoil);
  t.field("animator", &GunHandler::animator);
  t.field("adjustSpeed", &GunHandler::adjustSpeed);
  t.field("onPutAway", &GunHandler::onPutAway);
  t.field("onTakeOut", &GunHandler::onTakeOut);
  t.field("listener", &GunHandler::listener);
  t.field("forceReload", &GunHandler::forceReload);
  t.field("reloadStartPoint", &GunHandler::reloadStartPoint);
  t.field("muzzleFlash", &GunHandler::muzzleFlash);
  t.method("GunIsAway", &GunHandler::GunIsAway);
  t.method("GunIsOut", &GunHandler::GunIsOut);
  t.method("ReloadAmmo", &GunHandler::ReloadAmmo);
  t.method("SetReloadRestartPoint", &GunHandler::SetReloadRestartPoint);
  t.method("SetAmmo", &GunHandler::SetAmmo);
}

// Set `gun` before this call, since the listener and the muzzle flash are set up from it. Set the
// pools and pass the put-away and take-out callbacks after it, because it clears them.
void GunHandler::Initialize() {
  bulletPool = nullptr;
  impactPool = nullptr;
  onPutAway.removeAll();
  onTakeOut.removeAll();
  animator = getComponent<engine::AnimationController>();
  listener = object().getComponentInChildren<GunHandlerListener>(true);
  if (listener) listener->Initialize(gun);
  // A flash that already exists is kept, so calling this again does not stack a second copy under
  // the muzzle.
  if (gun && gun->muzzleFlash && bulletSpawn && !muzzleFlash) {
    engine::SceneObject& flash = engine::instantiate(*gun->muzzleFlash, &bulletSpawn->object());
    TransformHelper::ResetLocalTransform(flash.transform());
    flash.setActive(false);
    muzzleFlash = &flash.transform();
  }
}

void GunHandler::playMotion(const std::string& state, float normalizedTime) {
  if (animator) animator->play(state, 0, normalizedTime);
}

// The caller must make sure that a bullet is there, since the count drops unchecked: from 2 it
// leaves 1 and returns true, from 1 it leaves 0 and returns false.
bool GunHandler::ShootGun() {
  if (bulletSpawn) bulletSpawn->ShootOutSmoke();
  if (muzzleFlash) startRoutine(Flash());
  playMotion(isAiming() ? motions.aimedShoot : motions.hipfireShoot);
  // This is the rate at which frame takes the recoil back to zero: aimed shots settle at a steady
  // 12, hip shots at a random rate from 6 to 12.
  adjustSpeed = isAiming() ? 12.0f : engine::random::range(6.0f, 12.0f);
  if (listener) listener->onShoot.invoke();
  ammoInClip -= 1;
  return ammoInClip >= 1;
}

engine::Routine GunHandler::Flash() {
  engine::Ref<engine::Transform> flash = muzzleFlash;
  flash->setLocalEulerAngles({0, 0, engine::random::range(0.0f, 180.0f)});
  flash->setLocalScale(
      {engine::random::range(1.0f, 1.2f), engine::random::range(1.0f, 1.2f), engine::random::range(0.75f, 1.5f)});
  flash->object().setActive(true);
  co_await engine::seconds(0.05f);
  // The flash can be destroyed during the wait, so the handle is tested again before use.
  if (flash) flash->object().setActive(false);
}

void GunHandler::AimDownSights(bool aim) {
  // Changing the status here would make isReloading false while the reload motion still runs.
  if (isReloading()) return;
  status = aim ? GunStatus::aiming : GunStatus::idle;
}

void GunHandler::UpdateSprint(bool playerSprint) {
  if (animator) animator->setBool("sprinting", playerSprint && status == GunStatus::idle);
}

void GunHandler::AddRecoil(engine::Vec3 r) { recoil += isAiming() ? r * 0.5f : r; }

// ReloadGun itself refuses only a running reload or a gun with no ammunition at all; this also
// rules out a full clip, an empty reserve and a gun that is being swapped.
bool GunHandler::CanReload() const {
  const bool steady = status == GunStatus::idle || status == GunStatus::aiming;
  return steady && gun && ammoInClip < gun->ammoClip && totalAmmo > 0;
}

bool GunHandler::ReloadGun() {
  if (isReloading() || (totalAmmo <= 0 && ammoInClip <= 0)) return false;
  status = GunStatus::reloading;
  // Starts at the restart point, so a reload that was cut off resumes from the last point its
  // motion marked; ReloadAmmo sets it back to 0.
  playMotion(motions.reload, reloadStartPoint);
  // The loose bullets are gone from the start of the motion, so a reload that is cut off loses
  // them too.
  if (gun && gun->looseAmmoOnReload) ammoInClip = 0;
  return true;
}

void GunHandler::ReloadAmmo() {
  reloadStartPoint = 0;
  status = GunStatus::idle;
  const int clip = gun ? gun->ammoClip : 0;
  // Pools clip and reserve, then takes one clip out. With clips of 12, 5 loaded and 20 in reserve
  // leave 13 in reserve and a full clip. With 5 and 3 the result is -4, so the clip gets -4 + 12 =
  // 8 and the reserve 0.
  totalAmmo = ammoInClip + totalAmmo - clip;
  ammoInClip = clip;
  if (totalAmmo < 0) {
    ammoInClip = totalAmmo + clip;
    totalAmmo = 0;
  }
  if (listener) listener->onReload.invoke();
}

void GunHandler::PutAwayWeapon(std::function<void()> call) {
  // Must be read before the status changes, or a reload cut off by the put-away would go
  // unnoticed.
  forceReload = isReloading() || NoAmmo();
  status = GunStatus::putAway;
  playMotion(motions.putAway);
  if (listener) listener->onPutAway.invoke();
  onPutAway.removeAll();
  onPutAway.add(std::move(call));
}

void GunHandler::TakeOutWeapon(std::function<void(int)> call) {
  if (listener) listener->onTakeOut.invoke();
  onTakeOut.removeAll();
  onTakeOut.add(std::move(call));
}

void GunHandler::GunIsAway() { onPutAway.invoke(); }

void GunHandler::GunIsOut() { onTakeOut.invoke(forceReload ? gunIndex : -1); }

void GunHandler::SetAmmo() {
  if (!gun) return;
  ammoInClip = gun->ammoClip;
  // A startingClips of 3 with clips of 12 gives 36 in reserve; multiplying -1 would give -12, so a
  // negative value becomes 0.
  totalAmmo = gun->startingClips >= 0 ? gun->startingClips * gun->ammoClip : 0;
}

void GunHandler::OnDelayCall(float delayTime) {
  if (listener) listener->onDelay.invoke(delayTime);
}

void GunHandler::frame() {
  if (!gun) return;
  const float dt = engine::deltaTime();
  const bool aiming = isAiming();
  const engine::Quat target = aiming ? engine::eulerToQuat(gun->ironSightAim.eulerAngles) : engine::Quat{1, 0, 0, 0};
  transform().setLocalRotation(engine::slerp(transform().localRotation(), target, dt * 4));
  // The aim position and the recoil are eased separately because they move at different rates, and
  // are added only when the transform is set.
  aimPos = engine::lerp(aimPos, aiming ? gun->ironSightAim.position : engine::vec3::zero,
                        engine::clamp01(dt * gun->aimDownSpeed));
  // Without the clamp a long frame would overshoot: a rate of 12 over 0.1 s gives 1.2, which
  // becomes 1 and lands exactly on zero.
  recoil = engine::lerp(recoil, engine::vec3::zero, engine::clamp01(dt * adjustSpeed));
  transform().setLocalPosition(aimPos + recoil);
}
