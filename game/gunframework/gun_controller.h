#pragma once
// The modular weapon stack, on the arms object under the player's camera: the carried guns (one
// GunHandler each; a handler's gunIndex is its place in the inventory), the selected gun and the
// controller state. Every frame it eases the arms' crouch pose, aims (held or toggled) and sets the
// field of view and sway, eases the spread, shows the sprint pose, runs the wind-up timer, switches
// guns with the scroll wheel, and fires (single, automatic or burst) and reloads (on the button, or
// by itself once a gun has emptied and the player may reload). Shots are rays or pooled physical
// bullets; their tracers and impacts come from the GunControllerHelper on the same object, and the
// HUD is the scene's GunControllerUI, when there is one. A gun's ammunition stays with its handler
// when it is put away and taken out again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/player/modular/status.h"

class AnimateFOV;
class CameraMovement;
class GunControllerHelper;
class GunControllerUI;
class GunHandler;
class GunObject;
class HandSway;
class PlayerController;
class PlayerInput;
namespace engine {
class AnimationController;
class AudioSource;
class Transform;
}  // namespace engine

class GunController : public engine::Component {
 public:
  GW_REFLECT(GunController);

  enum class GunControlStatus : int { ready = 0, aiming = 1, swapping = 2, takingOut = 3, blocked = 4, none = 5 };

  engine::Ref<engine::AnimationController> globalGunAni;
  engine::LayerMask damageLayer = engine::LayerMask::none();
  std::vector<engine::Ref<GunHandler>> gunInventory;
  GunControlStatus status = GunControlStatus::ready;
  engine::LayerMask collisionLayer = engine::LayerMask::everything();
  int selectedGun = -1;
  bool toggleADS = false;
  float actionADSMultiplier = 1.25f;
  float crouchADSMultiplier = 0.75f;
  float fireTimer = 0;
  float fireDelayTimer = 0;
  float crouchValue = 0;
  float bulletSpread = 0.01f;
  int continuousShots = 0;
  int semiCalculations = 16;
  int putAwayGun = -1;
  bool onShootUp = false;
  bool lastInput = false;
  bool shootingGun = false;
  std::vector<int> autoReloadGun;
  engine::Ref<engine::AudioSource> source;
  engine::Ref<GunControllerHelper> helper;
  engine::Ref<GunControllerUI> ui;
  engine::Ref<GunHandler> gunHandler;
  engine::Ref<PlayerInput> input;
  engine::Ref<AnimateFOV> animateFOV;
  engine::Ref<CameraMovement> cameraMovement;
  engine::Ref<PlayerController> player;
  engine::Ref<HandSway> weaponSwaying;
  Status playerStatus = Status::idle;
  engine::Vec3 armPos{0, 0, 0};

  void firstFrame() override;
  void frame() override;

  void PlayerStatusChange(int status);
  GunHandler* SelectedGun() const;
  bool gunSelected() const;
  bool isAiming() const { return status == GunControlStatus::aiming; }
  bool playerBlocking() const { return playerStatus > Status::sprinting; }
  bool gunCanShoot() const;
  float CurrentBulletSpread() const;
  // The wind-up timer over the gun's wind-up time; 1 for a gun without wind-up.
  float DelayPercent() const;

  void ChangeSelectedGun(int add);
  void TakeOutSelectedGun();
  void TakenGunOut(int reloadIndex);
  void AutoReloadGun(int index);
  bool ReloadSelectedGun();

  void FireGun();
  void SimulateShot();
  void RaycastShot();
  void RigidbodyShot();
  engine::Vec3 getShotDir(float spread) const;
  void CreateImpact(engine::Vec3 pos, engine::Vec3 normal);
  void ApplyRecoil(float overTime);
  void PlayShotSFX();
  void AdjustFOV(bool aiming);

  void ResetGuns();
  void RefillAmmo();
  void RemoveBlanks();
  void AddGunTemporarily(GunObject* addGun);
  void CreateGunPrefab(GunHandler& handler);

 private:
  void GlobalAnimationHandler();
  void AimingHandler();
  void SpreadHandler();
  void FireDelayHandler();
  void SwitchWeaponHandler();
  void HandleOnShootUp();
  void FireGunHandler();
  void ManualReloadHandler();
  void SetSway(float multiplier);
  bool fireHeld() const;

  // Shots of `handler`, which keeps firing its burst or recoil after a switch.
  void SimulateShot(GunHandler& handler);
  void RaycastShot(GunHandler& handler);
  void RigidbodyShot(GunHandler& handler);
  void CreateImpact(GunHandler& handler, engine::Vec3 pos, engine::Vec3 normal);
  void ApplyRecoil(GunHandler& handler, float overTime);
  engine::Transform& shotOrigin() const;
  engine::Vec3 muzzleOf(GunHandler& handler) const;
  engine::Routine SingleShot(engine::Ref<GunHandler> handler, float addTime);
  engine::Routine BurstShot(engine::Ref<GunHandler> handler, float shotTime);
  engine::Routine GunRecoil(engine::Ref<GunHandler> handler, engine::Vec3 recoil, float time);
  // Puts the selected gun away and takes out the one at `next` once it is away.
  void SwapTo(int next);
};
