#pragma once
// A carried modular gun, on the gun's own object under the gun controller: its ammunition, its
// animation controller and motions, the aim-down-sights pose, the model's recoil kick, the muzzle
// flash, and the take-out, put-away and reload hand-shakes with the controller. Animation events of
// the gun's motions call GunIsAway, GunIsOut, ReloadAmmo and SetReloadRestartPoint.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/gunframework/gun_object.h"

class GunBulletSpawn;
class GunHandlerListener;
class ObjectPool;
namespace engine {
class AnimationController;
class Transform;
}  // namespace engine

// Raised when a take-out ends, with the index of a gun owed a reload or -1.
using TakeOutEvent = engine::EventList<int>;

class GunHandler : public engine::Component {
 public:
  GW_REFLECT(GunHandler);

  enum class GunStatus : int { idle = 0, aiming = 1, reloading = 2, putAway = 3, takingOut = 4 };
  using PoolProvider = std::function<ObjectPool*()>;

  GunObject* gun = nullptr;
  engine::Ref<engine::Transform> handIKTarget;
  engine::Ref<GunBulletSpawn> bulletSpawn;
  GunStatus status = GunStatus::idle;
  int gunIndex = 0;
  int ammoInClip = 0;
  int totalAmmo = 0;
  GunAnimations motions;
  engine::Vec3 aimPos{0, 0, 0};
  engine::Vec3 recoil{0, 0, 0};
  engine::Ref<engine::AnimationController> animator;
  float adjustSpeed = 12;
  engine::EventList<> onPutAway;
  TakeOutEvent onTakeOut;
  engine::Ref<GunHandlerListener> listener;
  bool forceReload = false;
  float reloadStartPoint = 0;
  engine::Ref<engine::Transform> muzzleFlash;

  void Initialize();
  ObjectPool* BulletPool() const { return bulletPool ? bulletPool() : nullptr; }
  ObjectPool* ImpactPool() const { return impactPool ? impactPool() : nullptr; }
  void SetBulletPool(PoolProvider p) { bulletPool = std::move(p); }
  void SetImpactPool(PoolProvider p) { impactPool = std::move(p); }

  // Plays one shot and spends one bullet; true while bullets remain in the clip.
  bool ShootGun();
  void AimDownSights(bool aim);
  bool isAiming() const { return status == GunStatus::aiming; }
  bool isReloading() const { return status == GunStatus::reloading; }
  void UpdateSprint(bool playerSprint);
  // A visual kick of the model, halved while aiming.
  void AddRecoil(engine::Vec3 r);
  bool CanReload() const;
  bool NoAmmo() const { return totalAmmo <= 0 && ammoInClip <= 0; }
  bool CantContinueShooting() const { return NoAmmo() || isReloading(); }
  // Starts a reload; false while reloading or without any ammunition.
  bool ReloadGun();
  // Completes a reload (animation event at the end of the reload motion).
  void ReloadAmmo();
  void SetReloadRestartPoint(float time) { reloadStartPoint = time; }
  float getReloadStartPoint() const { return reloadStartPoint; }
  void PutAwayWeapon(std::function<void()> call);
  void TakeOutWeapon(std::function<void(int)> call);
  void GunIsAway();
  void GunIsOut();
  // A full clip and startingClips clips in reserve (none when startingClips is negative).
  void SetAmmo();
  void SetAnimations(const GunAnimations& set) { motions = set; }
  void OnDelayCall(float delayTime);

  void frame() override;

 private:
  engine::Routine Flash();
  void playMotion(const std::string& state, float normalizedTime = 0);

  PoolProvider bulletPool;
  PoolProvider impactPool;
};
