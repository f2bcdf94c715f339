/*
 * Describes a gun as data and turns its recoil curves into kicks. The field table sets the ranges
 * accepted for many of the numbers, which keeps divisors such as cyclesInClip at 1 or more. Both
 * GetRecoil overloads turn a shot number into a position from 0 to 1, add random jitter and read
 * the three axis curves there through RecoilValue. The running ammunition counts are kept in
 * GunHandler, not here.
 */
#include "game/gunframework/gun_object.h"

#include <algorithm>

#include "engine/animation/controller_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/template.h"
#include "engine/math/random.h"
#include "game/gunframework/gun_controller.h"

GW_ENUM_NAMES(GunObject::GunType, {{"raycast", 0}, {"rigidbody", 1}});
GW_ENUM_NAMES(GunObject::ShootType, {{"semi", 0}, {"auto", 1}, {"burst", 2}});

namespace {
// Large enough for any gun, small enough that counts stay far from overflowing.
constexpr double kMaxCount = 100000;
// One hour, the upper limit for burstTime, firerate and fireDelay.
constexpr double kMaxSeconds = 3600;
}  // namespace

GW_DEFINE_TYPE(RecoilValue) {
  t.field("graph", &RecoilValue::graph);
  t.field("multiplier", &RecoilValue::multiplier);
}

GW_DEFINE_TYPE(GunRecoil) {
  t.field("xRecoil", &GunRecoil::xRecoil);
  t.field("yRecoil", &GunRecoil::yRecoil);
  t.field("zRecoil", &GunRecoil::zRecoil);
  t.field("randomizeRecoil", &GunRecoil::randomizeRecoil);
}

GW_DEFINE_TYPE(GunAnimations) {
  t.field("idle", &GunAnimations::idle);
  t.field("hipfireShoot", &GunAnimations::hipfireShoot);
  t.field("aimedShoot", &GunAnimations::aimedShoot);
  t.field("reload", &GunAnimations::reload);
  t.field("putAway", &GunAnimations::putAway);
  t.field("takeOut", &GunAnimations::takeOut);
}

GW_DEFINE_TYPE(GunObject) {
  t.base<engine::DataAsset>();
  t.field("prefabName", &GunObject::prefabName);
  t.field("prefabObj", &GunObject::prefabObj);
  t.field("prefabLocalData", &GunObject::prefabLocalData);
  t.field("IK_HandTarget", &GunObject::IK_HandTarget);
  t.field("shootType", &GunObject::shootType);
  t.field("muzzleFlash", &GunObject::muzzleFlash);
  t.field("impactEffect", &GunObject::impactEffect);
  t.field("rigidbodyBullet", &GunObject::rigidbodyBullet);
  t.field("initialForce", &GunObject::initialForce);
  t.field("additiveForce", &GunObject::additiveForce);
  t.field("shooting", &GunObject::shooting);
  // The pair in braces is the lowest and highest value accepted from a file.
  t.field("bulletsPerShot", &GunObject::bulletsPerShot, {1, kMaxCount});
  t.field("burstShot", &GunObject::burstShot, {1, kMaxCount});
  t.field("burstTime", &GunObject::burstTime, {0, kMaxSeconds});
  t.field("ammoClip", &GunObject::ammoClip, {1, kMaxCount});
  // -1 has to pass because it means no reserve: SetAmmo turns it into 0 bullets and the HUD then
  // leaves the total out.
  t.field("startingClips", &GunObject::startingClips, {-1, kMaxCount});
  t.field("firerate", &GunObject::firerate, {0, kMaxSeconds});
  t.field("fireDelay", &GunObject::fireDelay, {0, kMaxSeconds});
  t.field("fireCooldownSpeed", &GunObject::fireCooldownSpeed, {0, kMaxCount});
  t.field("canFireWhileDelayed", &GunObject::canFireWhileDelayed);
  t.field("looseAmmoOnReload", &GunObject::looseAmmoOnReload);
  t.field("canFireWhileActing", &GunObject::canFireWhileActing);
  t.field("fireWhenPressedUp", &GunObject::fireWhenPressedUp);
  // A perspective view cannot have an angle of 0 or 180 degrees, so both ends stay out of reach.
  t.field("aimFOV", &GunObject::aimFOV, {1, 179});
  t.field("aimDownSpeed", &GunObject::aimDownSpeed, {0, kMaxCount});
  t.field("ironSightAim", &GunObject::ironSightAim);
  t.field("bulletDamage", &GunObject::bulletDamage);
  t.field("headshotMult", &GunObject::headshotMult);
  t.field("bulletRange", &GunObject::bulletRange, {0, 1e6});
  t.field("bulletSpread", &GunObject::bulletSpread, {0, 10});
  t.field("aimSpreadMultiplier", &GunObject::aimSpreadMultiplier);
  t.field("aimDownMultiplier", &GunObject::aimDownMultiplier);
  t.field("cyclesInClip", &GunObject::cyclesInClip, {1, kMaxCount});
  t.field("recoil", &GunObject::recoil);
  t.field("animationController", &GunObject::animationController);
  t.field("gunMotions", &GunObject::gunMotions);
  t.field("gunIcon", &GunObject::gunIcon);
  t.field("ammoOffsetX", &GunObject::ammoOffsetX);
  t.field("shootClips", &GunObject::shootClips);
  t.field("reloadSFX", &GunObject::reloadSFX);
  t.method("AddTempGunToPlayer", &GunObject::AddTempGunToPlayer);
}

// Each parameter hides the member of the same name, so in idle(std::move(idle)) the outer name is
// the member and the inner one the parameter, whose text is moved and not copied again.
GunAnimations::GunAnimations(std::string idle, std::string hipfireShoot, std::string aimedShoot, std::string reload,
                             std::string putAway, std::string takeOut)
    : idle(std::move(idle)),
      hipfireShoot(std::move(hipfireShoot)),
      aimedShoot(std::move(aimedShoot)),
      reload(std::move(reload)),
      putAway(std::move(putAway)),
      takeOut(std::move(takeOut)) {}

// This method shares its name with the struct RecoilValue, which is why the members of GunRecoil
// are declared with ::RecoilValue.
engine::Vec3 GunRecoil::RecoilValue(float percent) const {
  return {xRecoil.EvaluteValue(percent), yRecoil.EvaluteValue(percent), zRecoil.EvaluteValue(percent)};
}

engine::Vec3 GunRecoil::GetRecoil(int shot, int max) const {
  const float jitter = engine::random::range(-randomizeRecoil, randomizeRecoil);
  // Shot 3 of 12 sits at 0.25, and a randomizeRecoil of 0.1 then moves it to somewhere between
  // 0.15 and 0.35. A max of 0 gives the start of the curves instead of a division by zero.
  const float position = max > 0 ? static_cast<float>(shot) / static_cast<float>(max) : 0.0f;
  // Jitter near either end can leave the range 0 to 1, so the sum is clamped back onto the curves.
  return RecoilValue(engine::clamp01(position + jitter));
}

engine::Vec3 GunRecoil::GetRecoil(int shot, int max, int cyclesInClip) const {
  const int cycles = std::max(cyclesInClip, 1);
  // A pattern shorter than one shot would divide by zero: it is one shot long.
  const int cycle = std::max(max / cycles, 1);
  // The jitter shrinks as the cycles grow: with 3 cycles, a randomizeRecoil of 0.3 moves the
  // position by at most 0.1 either way.
  const float jitter = engine::random::range(-randomizeRecoil, randomizeRecoil) / static_cast<float>(cycles);
  // In C++ the remainder keeps the sign of the shot, so adding the cycle and taking it again keeps
  // the result from 0 to cycle - 1. With a max of 12 and 3 cycles the cycle is 4: shot 9 gives 1
  // and position 0.25, shot -1 gives 3 and position 0.75.
  const float position = static_cast<float>(((shot % cycle) + cycle) % cycle) / static_cast<float>(cycle);
  return RecoilValue(engine::clamp01(position + jitter));
}

engine::AudioClip* GunObject::GetRandomShootSFX() const {
  if (shootClips.empty()) return nullptr;
  // Relies on the integer range leaving out its upper end: 3 clips need an index from 0 to 2. The
  // empty list is handled first because it has no valid index.
  return shootClips[static_cast<size_t>(engine::random::range(0, static_cast<int>(shootClips.size())))];
}

void GunObject::AddTempGunToPlayer() {
  if (GunController* controller = engine::findObjectOfType<GunController>()) controller->AddGunTemporarily(this);
}
