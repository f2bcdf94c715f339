#pragma once
// The weapon in hand: one component per weapon object under the player, exactly one of them active.
// Each frame it turns the player's input into state flags, mirrors them into the weapon's animation
// controller and drives the zoom; the weapon's clips call its operations by name to fire, count and
// reload.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/ui/gui.h"
#include "game/core/weapon_in_hand.h"

namespace engine {
class AnimationController;
class AudioSource;
class Camera;
class LineRenderer;
class ParticleSystem;
class SceneObject;
class Template;
}  // namespace engine

class CameraController;
class EnemyHealth;
class PlayerMovement;
class gunDesDataAsset;

class Gun_Controller : public WeaponInHand {
 public:
  GW_REFLECT(Gun_Controller);

  engine::Ref<engine::LineRenderer> gunLine;
  engine::Ref<engine::SceneObject> FireSpotposition;
  gunDesDataAsset* gun = nullptr;
  int damage = 0;
  engine::Ref<EnemyHealth> enemyHealth;
  engine::Ref<engine::SceneObject> shootingImages;
  engine::Template* blood = nullptr;
  engine::Ref<engine::AnimationController> animator;
  engine::Ref<engine::SceneObject> vibrator;

  // State flags, mirrored into the animation controller's booleans of the same names.
  bool Idle = false, Move = false, Reload = false, Fire = false, EmptyReload = false, FastMove = false,
       ZoomIdle = false, ZoomMove = false, ZoomFire = false, MeleeAttack = false, Crouch = false, ZoomCrouch = false,
       Jump = false, Select = false, PutAway = false, DryFire = false, AltToAndFrom = false, AltFire = false,
       AltZoomFire = false, ReloadLoop = false, EndReload = false, AlternateTo = false, AlternateFrom = false,
       GrenadeThrow = false, SwitchToAlt1 = false, SwitchToAlt2 = false, isZoomed = false, isEmpty = false;

  int clip = 0;
  float CounterSpeed = 2;
  float currentLerpTime1 = 0, currentLerpTime2 = 0;
  engine::Ref<engine::SceneObject> Weapon;
  int AmmoQuantity = 0;
  int AmmoReserve = 0;
  float range = 200;
  int zoom = 0;
  int normalFOV = 0;
  float zoomSmooth = 0;
  engine::Ref<CameraController> mainCamera;
  engine::Ref<engine::Camera> animatedCamera;
  engine::Ref<PlayerMovement> Player;
  engine::Template* Impact = nullptr;
  std::vector<engine::Template*> bulletHoles;
  float impactForce = 25;
  float aimSpeed = 0;
  float WeaponPosition_x = 0, WeaponPosition_y = 0, WeaponPosition_z = 0;
  float WeaponAimPosition_x = 0, WeaponAimPosition_y = 0, WeaponAimPosition_z = 0;
  float animatedCameraPosition_x = 0, animatedCameraPosition_y = 0, animatedCameraPosition_z = 0;
  float animatedCameraAimPosition_x = 0, animatedCameraAimPosition_y = 0, animatedCameraAimPosition_z = 0;
  bool HasAlternateFireMode = false;
  bool singleFireWeapon = false;
  bool IsShotgun = false;
  bool isUnarmed = false;
  engine::GuiStyle mystyle;
  engine::Ref<engine::SceneObject> MuzzleFlash1, MuzzleFlash2, heatDistortion, MuzzleFlashLight;
  engine::Ref<engine::ParticleSystem> Smoke;
  engine::Ref<engine::SceneObject> ShellEjecting, Crosshair_, Collimator_, Grenade_, GrenadeSlot_, Projectile_,
      AmmoIcon1, AmmoIcon2;
  engine::Ref<engine::AudioSource> FireSound, DryFireSound, ReloadPart1Sound, ReloadPart2Sound, ReloadPart3Sound,
      ReloadPart4Sound, ReloadPart5Sound, ReloadPart6Sound, ReloadPart7Sound, ReloadPart8Sound, CockSound,
      RetrieveSound, PutawaySound, ZoomSound, MeleeSound, SwitchSound, BoltPart1Sound, BoltPart2Sound, FlapPart1Sound,
      FlapPart2Sound, SlideSound, RemovingSafetyPin, Throw;
  // Forced trigger: while set, the fire input counts as held (and as released).
  bool TrueValue = false;

  // Input properties.
  bool mouse_0() const;
  bool mouseUp_0() const;
  bool mouseDown_0() const { return mouse_0(); }
  bool mouse_1() const { return false; }
  bool mouseUp_1() const { return false; }
  bool mouseDown_1() const { return false; }
  bool keyDown_X() const;
  bool keyDown_R() const;
  bool keyDown_alpha0() const;
  bool keyDown_Mlee() const;
  bool ScopeUp_1() const;
  bool FastWalk() const;
  bool korvatUp() const;

  void firstFrame() override;
  void frame() override;
  void drawGui(engine::Gui& gui) override;

  // Animation events: sounds.
  void PlayFireSound();
  void PlayReloadPart1Sound();
  void PlayReloadPart2Sound();
  void PlayReloadPart3Sound();
  void PlayReloadPart4Sound();
  void PlayReloadPart5Sound();
  void PlayReloadPart6Sound();
  void PlayReloadPart7Sound();
  void PlayReloadPart8Sound();
  void PlayCockSound();
  void PlayMeleeSound();
  void PlayPutawaySound();
  void PlayRetrieveSound();
  void PlaySwitchSound();
  void PlayBoltPart1Sound();
  void PlayBoltPart2Sound();
  void PlayFlapPart1Sound();
  void PlayFlapPart2Sound();
  void PlaySlideSound();
  void PlayRemovingSafetyPin();
  void PlayThrow();
  void PlayFootsteps();
  void PlayJumpSound();
  void PlayCrouchSound();
  // Animation events: returns to idle and state changes.
  void DisableSelectAnim();
  void AltFireToIdle();
  void AltZoomFireToIdle();
  void DryFireToIdle();
  void ReloadToIdle();
  void GrenadeThrowToIdle();
  void MeleeAttackToIdle();
  void CrouchToIdle();
  void JumpToIdle();
  void PlayReloadLoop();
  void EndReloadToIdle();
  void AltToChangeLayerWeight();
  void AltFromChangeLayerWeight();
  void ShowCollimator();
  void HideCollimator();
  // Animation events: reload accounting and launches.
  void AddAmmo();
  void AddShotgunAmmo();
  void ThrowGrenade();
  void AddProjectile();
  // Animation events: shots.
  void AddSingleFireEffects();
  void HitTargetWhenZoomed();
  void HitATarget();
  void AutoFireAmmoCounter();
  void SingleFireAmmoCounter();

  void maincameraTurnON();
  // Shows the hit overlay 0.3 s after an enemy was hurt, for 1 s. Started (and hosted) by the enemy.
  engine::Routine AfterShootImage() override;
  // Puts this weapon away (weapon switching).
  void Deactivation();

 private:
  engine::Routine AltToAndFromDelay();
  engine::Routine StopFireSound();
  engine::Routine ThrowGrenadeRoutine();
  engine::Routine AddProjectileRoutine();
  engine::Routine SingleFireEffectsRoutine();
  engine::Routine ZoomedShotRoutine();
  engine::Routine HideTrace();
  void applyAnimationParameters();
  void setAnimatorBools(std::initializer_list<const char*> on, std::initializer_list<const char*> off);
  static void play(const engine::Ref<engine::AudioSource>& source);
  static void setActive(const engine::Ref<engine::SceneObject>& object, bool active);
};
