#pragma once
// A modular gun described by data: how it shoots (rays or physical bullets; single, automatic or
// burst), its magazine and reserve, wind-up, spread, aim pose, damage, recoil curves, the names of its
// motions and its sounds. Files are refused when a value would break the gun: a magazine of 0, a
// negative rate or wind-up, a burst of no shots, no rays per shot, a reserve below -1 (-1 = no reserve).
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/persist/data_asset.h"
#include "game/player/modular/transform_helper.h"

namespace engine {
class AnimationControllerAsset;
class AudioClip;
class Template;
}  // namespace engine

// One axis of a recoil pattern: a curve over 0..1 scaled by the multiplier.
struct RecoilValue {
  GW_REFLECT(RecoilValue);
  engine::Curve graph;
  float multiplier = 1;

  float EvaluteValue(float time) const { return graph.evaluate(time) * multiplier; }
};

// The recoil pattern: x is yaw, y pitch, z the model's push back; `randomizeRecoil` is the half-width
// of the jitter added to the position on the curves.
struct GunRecoil {
  GW_REFLECT(GunRecoil);
  ::RecoilValue xRecoil;
  ::RecoilValue yRecoil;
  ::RecoilValue zRecoil;
  float randomizeRecoil = 0;

  engine::Vec3 RecoilValue(float percent) const;
  // Single shots: the position walks shot / max along the curves.
  engine::Vec3 GetRecoil(int shot, int max) const;
  // Automatic and burst fire: the pattern restarts every max / cyclesInClip shots.
  engine::Vec3 GetRecoil(int shot, int max, int cyclesInClip) const;
};

// The state names of a gun's motions.
struct GunAnimations {
  GW_REFLECT(GunAnimations);
  std::string idle = "idle";
  std::string hipfireShoot = "shoot";
  std::string aimedShoot = "aimedShoot";
  std::string reload = "reload";
  std::string putAway = "putAway";
  std::string takeOut = "takeOut";

  GunAnimations() = default;
  GunAnimations(std::string idle, std::string hipfireShoot, std::string aimedShoot, std::string reload,
                std::string putAway, std::string takeOut);
};

class GunObject : public engine::DataAsset {
 public:
  GW_REFLECT(GunObject);

  enum class GunType : int { raycast = 0, rigidbody = 1 };
  enum class ShootType : int { semi = 0, auto_ = 1, burst = 2 };

  std::string prefabName;
  engine::Template* prefabObj = nullptr;
  TransformData prefabLocalData;
  TransformData IK_HandTarget;
  GunType shootType = GunType::raycast;
  engine::Template* muzzleFlash = nullptr;
  engine::Template* impactEffect = nullptr;
  engine::Template* rigidbodyBullet = nullptr;
  float initialForce = 100;
  float additiveForce = 10;
  ShootType shooting = ShootType::semi;
  int bulletsPerShot = 1;
  int burstShot = 3;
  float burstTime = 0.125f;
  int ammoClip = 12;
  int startingClips = 3;
  float firerate = 0.25f;
  float fireDelay = 0;
  float fireCooldownSpeed = 1;
  bool canFireWhileDelayed = false;
  bool looseAmmoOnReload = false;
  bool canFireWhileActing = true;
  bool fireWhenPressedUp = false;
  float aimFOV = 60;
  float aimDownSpeed = 8;
  TransformData ironSightAim;
  float bulletDamage = 10;
  float headshotMult = 1.25f;
  float bulletRange = 100;
  float bulletSpread = 0.1f;
  float aimSpreadMultiplier = 0.2f;
  float aimDownMultiplier = 0.5f;
  int cyclesInClip = 1;
  GunRecoil recoil;
  engine::AnimationControllerAsset* animationController = nullptr;
  GunAnimations gunMotions;
  std::string gunIcon;
  float ammoOffsetX = 180;
  std::vector<engine::AudioClip*> shootClips;
  engine::AudioClip* reloadSFX = nullptr;

  // A uniformly random shot sound; none when there are none.
  engine::AudioClip* GetRandomShootSFX() const;
  // Gives this gun to the gun controller of the scene, when there is one.
  void AddTempGunToPlayer();
};
