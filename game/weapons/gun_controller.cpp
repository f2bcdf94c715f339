/*
 * Runs one weapon by turning input into boolean flags, and the flags into animator booleans,
 * ammunition icons, field of view and weapon position. The frame update is a list of numbered
 * steps in which later steps overwrite flags written by earlier ones, so their order decides which
 * state wins. The weapon's clips then call back into the event methods, which lower flags, play
 * sounds and move rounds from `AmmoReserve` to `clip`. The first frame fills the magazine and
 * copies the reserve from the gun asset, which the later steps rely on.
 */
#include "game/weapons/gun_controller.h"

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/camera.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "game/interaction/carry_manager.h"
#include "game/player/camera_controller.h"
#include "game/player/player_movement.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/grenade_slot.h"
#include "game/weapons/gun_description_asset.h"

using engine::KeyCode;

namespace {

// Asks the current runtime on each call, so no reference to the service is kept between frames.
engine::Input& input() { return engine::Runtime::current().service<engine::Input>(); }

}  // namespace

// ---- input properties -----------------------------------------------------------------------------

bool Gun_Controller::mouse_0() const { return input().activeDevice().action1.isPressed() || TrueValue; }
// Without the forced trigger this is the exact opposite of mouse_0(): it holds on every frame the
// button is up, not just at the moment of release. With `TrueValue` set both are true, so frame()
// runs the held steps and the released ones in the same frame.
bool Gun_Controller::mouseUp_0() const { return !input().activeDevice().action1.isPressed() || TrueValue; }
bool Gun_Controller::keyDown_X() const { return input().keyDown(KeyCode::X); }
bool Gun_Controller::keyDown_R() const { return input().activeDevice().action2.isPressed(); }
bool Gun_Controller::keyDown_alpha0() const { return input().keyDown(KeyCode::Alpha0); }
bool Gun_Controller::keyDown_Mlee() const { return input().activeDevice().action3.isPressed(); }
// Reads the same button as keyDown_Mlee().
bool Gun_Controller::ScopeUp_1() const { return input().activeDevice().action3.isPressed(); }
bool Gun_Controller::FastWalk() const { return input().activeDevice().rightTrigger.isPressed(); }
bool Gun_Controller::korvatUp() const { return input().activeDevice().direction.isPressed(); }

// ---- helpers --------------------------------------------------------------------------------------

void Gun_Controller::play(const engine::Ref<engine::AudioSource>& source) {
  // An unset source is skipped, so a weapon that lacks a sound can still receive its event.
  if (source) source->play();
}

void Gun_Controller::setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->setActive(active);
}

// Booleans in neither list keep their value, so a caller has to name every state it wants switched
// off. `off` is written last, so a name in both lists would end up false.
void Gun_Controller::setAnimatorBools(std::initializer_list<const char*> on, std::initializer_list<const char*> off) {
  if (!animator) return;
  for (const char* p : on) animator->setBool(p, true);
  for (const char* p : off) animator->setBool(p, false);
}

// ---- first frame and frame update -----------------------------------------------------------------

void Gun_Controller::firstFrame() {
  // Without a gun asset, the reserve and damage already set on the component stand.
  if (gun) {
    AmmoReserve = gun->AmmoReserve;
    damage = gun->Damage;
  }
  // The turn is relative to the current rotation, so applying it a second time would bring the
  // weapon back to where it started.
  transform().rotate(engine::Vec3(0, -180, 0), engine::Space::Self);
  setActive(Collimator_, false);
  setActive(MuzzleFlash1, true);
  setActive(MuzzleFlash2, true);
  setActive(heatDistortion, true);
  setActive(AmmoIcon1, true);
  setActive(AmmoIcon2, false);
  setActive(ShellEjecting, false);
  setActive(Grenade_, false);
  setActive(Projectile_, false);
  mystyle.fontSize = 20;
  mystyle.textColor = engine::colors::white;
  // The first magazine is not taken out of the reserve: with `AmmoQuantity` 30 and a reserve of 90
  // the label starts at 30/90.
  clip = AmmoQuantity;
  Weapon = &object();
  mainCamera = object().getComponentInParent<CameraController>();
}

// The flags are members and survive from frame to frame, so each step writes just those it
// changes. The trigger and reload button are read once up front, so all steps of a frame agree on
// them.
void Gun_Controller::frame() {
  engine::Input& in = input();
  const bool held = mouse_0();
  const bool released = mouseUp_0();
  const bool reloadPressed = keyDown_R();

  // 1. Carrying an item shakes the camera.
  if (Tessik::CarryManager::Carried.get() && mainCamera) mainCamera->canShake = true;
  // 2. HUD counters and the camera controller.
  if (UIManager* ui = UIManager::Instance()) ui->bulletCount(clip, AmmoReserve);
  // Repeated each frame, so a camera controller that was disabled is switched on again while this
  // weapon updates.
  maincameraTurnON();

  // 3. Alternate fire mode.
  if (HasAlternateFireMode) {
    // Acts on the key going down, not on its being held; otherwise the mode would flip on each
    // frame of a long press.
    if (!IsShotgun && keyDown_X()) {
      AltToAndFrom = true;
      startRoutine(AltToAndFromDelay());
      Idle = true;
      Select = false;
      SwitchToAlt1 = !SwitchToAlt1;
      setActive(AmmoIcon1, !SwitchToAlt1);
      setActive(AmmoIcon2, SwitchToAlt1);
    } else if (IsShotgun && keyDown_X() && !FastMove && !Reload && !EmptyReload) {
      // The shotgun keeps its mode in `SwitchToAlt2`, which the firing steps do not test; they
      // choose between Fire and AltFire by `SwitchToAlt1` and `singleFireWeapon`.
      if (SwitchToAlt2) {
        startRoutine(AltToAndFromDelay());
        Idle = false;
        Select = false;
        SwitchToAlt2 = false;
        AlternateTo = false;
        // The delayed routine clears AlternateTo but leaves this flag alone;
        // AltFromChangeLayerWeight() lowers it.
        AlternateFrom = true;
        setActive(AmmoIcon1, true);
        setActive(AmmoIcon2, false);
      } else {
        AlternateTo = true;
        AlternateFrom = false;
        startRoutine(AltToAndFromDelay());
        Idle = false;
        Select = false;
        SwitchToAlt2 = true;
        setActive(AmmoIcon1, false);
        setActive(AmmoIcon2, true);
      }
    }
  }

  // 4. Put away.
  if (keyDown_alpha0() || in.keyDown(KeyCode::Keypad0)) {
    Idle = Fire = Select = AltFire = false;
    // Idle rises again in step 5 or 7 of the same frame, but no later step touches PutAway, and
    // while it is up applyAnimationParameters() switches the animator's "Idle" off.
    // DisableSelectAnim() or Deactivation() lowers it.
    PutAway = true;
  }

  // 5. Held.
  if (held) {
    // The firing flags start each held frame lowered and are raised again by steps 9 and 10 if a
    // shot is possible, so firing ends by itself once the conditions fail.
    Fire = AltFire = Move = FastMove = false;
    Idle = true;
  }

  // 6. Reload request.
  if ((reloadPressed && clip == AmmoQuantity) || AmmoReserve == 0) {
    // A full magazine or an empty reserve cancels a reload. The reserve test needs no key press,
    // so it also lowers a reload flag left over from the previous frame, for example after
    // AddAmmo() has used up the reserve.
    Reload = EmptyReload = false;
    Idle = true;
    Move = false;
  } else if (reloadPressed && clip >= 1) {
    // This path needs at least one round in the magazine. With none, the reload button does
    // nothing here, and pulling the trigger starts EmptyReload in step 10.
    ZoomIdle = ZoomMove = Idle = Move = Fire = AltFire = AltZoomFire = false;
    Reload = true;
  }

  // 7. Released.
  if (released) {
    // Reload and EmptyReload are left out of this list on purpose of the state kept between
    // frames: letting go of the trigger does not break off a reload.
    DryFire = ZoomMove = Fire = AltFire = Move = FastMove = ZoomIdle = false;
    Idle = true;
  }

  // 8. Walking.
  if (released && korvatUp()) {
    // Must follow step 7, which has just lowered Move and raised Idle on the same `released`
    // condition.
    ZoomIdle = Fire = AltFire = Idle = FastMove = false;
    Move = true;
  } else {
    Move = false;
  }

  // 9. Fire as W goes down.
  if (held && in.keyDown(KeyCode::W) && !isEmpty) {
    // The magazine is not checked here. If it is empty, the flag raised below is lowered again in
    // the same frame, by step 10 with rounds in reserve or by step 11 with none.
    if (SwitchToAlt1 || singleFireWeapon) {
      Idle = Move = FastMove = Select = false;
      AltFire = true;
    } else {
      Idle = Move = Select = FastMove = false;
      Fire = true;
    }
  }

  // 10. Fire, or reload an empty magazine.
  if (held && clip == 0 && AmmoReserve >= 1) {
    startRoutine(StopFireSound());
    AltFire = AltZoomFire = ZoomFire = Idle = Move = ZoomIdle = ZoomMove = Fire = Select = false;
    // Outlasts the trigger press: events such as ReloadToIdle() or PlayReloadLoop() lower it. With
    // the trigger held it is raised again each frame while `clip` is 0 and the reserve is not.
    EmptyReload = true;
  } else if (held && clip >= 1 && !isEmpty) {
    if (SwitchToAlt1 || singleFireWeapon) {
      EmptyReload = FastMove = Select = false;
      AltFire = true;
    } else {
      FastMove = EmptyReload = Select = false;
      Fire = true;
    }
  }

  // 11. Out of ammunition.
  if (held && clip == 0 && AmmoReserve == 0) {
    startRoutine(StopFireSound());
    Fire = AltFire = AltZoomFire = ZoomFire = false;
    // No step of frame() lowers this. While it is up, steps 9 and 10 raise no firing flag and step
    // 14 raises DryFire instead.
    isEmpty = true;
  } else if (released) {
    // Raises Idle even when step 8 chose Move. The animator still ends on "Move", because that
    // block runs after the idle block of step 19 and lowers "Idle".
    Idle = true;
  }

  // 12.
  if (held && clip == 0 && AmmoReserve == 0 && FireSound) FireSound->stop();

  // 13. Sprint.
  if (in.activeDevice().rightTrigger.isPressed()) {
    // Placed after the firing steps so that sprinting wins over a shot raised in step 10.
    // EmptyReload is not in the list, but the FastMove block runs after the EmptyReload one and
    // switches its boolean off.
    ZoomFire = Idle = Move = Reload = Fire = AltFire = AltZoomFire = Select = false;
    FastMove = true;
  } else if (in.keyUp(KeyCode::LeftShift) &&
             (in.key(KeyCode::W) || in.key(KeyCode::A) || in.key(KeyCode::D) || in.key(KeyCode::S) ||
              in.key(KeyCode::UpArrow) || in.key(KeyCode::DownArrow) || in.key(KeyCode::LeftArrow) ||
              in.key(KeyCode::RightArrow))) {
    Idle = false;
    Move = true;
    FastMove = false;
  }

  // 14. Dry fire.
  if (held && isEmpty) DryFire = true;

  // 15. Crouch.
  if (in.keyDown(KeyCode::C)) {
    Idle = false;
    // Stays up from press to release, although Idle comes back on the next frame in step 5 or 7.
    // The Crouch block in applyAnimationParameters() keeps the animator's "Idle" off in the
    // meantime.
    Crouch = true;
    Select = false;
  }
  if (in.keyUp(KeyCode::C)) {
    Crouch = false;
    Idle = true;
  }

  // 16. Jump.
  if (in.key(KeyCode::Space) && Player && Player->Jumping) {
    // Holding the key is not enough: the player must report a jump, so without a `Player` the flag
    // is not raised here.
    Jump = true;
    Select = false;
    Idle = false;
  } else if (in.keyUp(KeyCode::Space)) {
    Jump = false;
    Idle = true;
  }

  // 17. Grenade.
  GrenadeSlot* slot = GrenadeSlot_ ? GrenadeSlot_->getComponent<GrenadeSlot>() : nullptr;
  // This only starts the throw. The count drops in ThrowGrenadeRoutine(), when the clip calls
  // ThrowGrenade(), so a throw ended before that event costs no grenade.
  if (in.keyDown(KeyCode::G) && slot && slot->grenadeQuantity >= 1) {
    Idle = false;
    GrenadeThrow = true;
    Select = false;
  } else if (in.keyUp(KeyCode::G)) {
    GrenadeThrow = false;
    Idle = true;
  }

  // 18. Zoomed?
  if (EmptyReload || Reload || ReloadLoop || EndReload) {
    // Reloading is tested first, so it ends the zoom even when a zoom flag is still up.
    isZoomed = false;
  } else if (ZoomIdle || ZoomMove || ZoomFire || AltZoomFire) {
    isZoomed = true;
  } else {
    isZoomed = ZoomCrouch;
  }

  // 19. View.
  const float dt = engine::deltaTime();
  // Fraction of the remaining distance covered this frame: `aimSpeed` 10 at 0.02 s gives 0.2. A
  // slow frame of 0.2 s would give 2, and the clamp to 1 makes the weapon land on its target
  // position instead of overshooting.
  const float f = engine::clamp01(aimSpeed * dt);
  const engine::Vec3 local = transform().localPosition();
  if (isZoomed) {
    setActive(Crosshair_, false);
    if (animatedCamera) {
      // Starts from the current value each frame, so the view eases in. From 60 towards a `zoom`
      // of 30 with a factor of 0.1 it goes to 57, then 54.3, and so on.
      animatedCamera->fieldOfView =
          engine::lerp(animatedCamera->fieldOfView, static_cast<float>(zoom), dt * zoomSmooth);
      // The camera's position is set outright; only the field of view and the weapon's position
      // are eased.
      animatedCamera->transform().setLocalPosition(
          {animatedCameraAimPosition_x, animatedCameraAimPosition_y, animatedCameraAimPosition_z});
    }
    transform().setLocalPosition(
        engine::lerp(local, engine::Vec3(WeaponAimPosition_x, WeaponAimPosition_y, WeaponAimPosition_z), f));
    // Steps 5 to 8 may have raised these again this frame. Left up, Move and FastMove would make
    // applyAnimationParameters() switch "ZoomMove" off or draw their own clips over the zoom.
    Idle = Move = FastMove = false;
  } else {
    setActive(Crosshair_, true);
    if (animatedCamera) {
      animatedCamera->fieldOfView =
          engine::lerp(animatedCamera->fieldOfView, static_cast<float>(normalFOV), dt * zoomSmooth);
      animatedCamera->transform().setLocalPosition(
          {animatedCameraPosition_x, animatedCameraPosition_y, animatedCameraPosition_z});
    }
    transform().setLocalPosition(
        engine::lerp(local, engine::Vec3(WeaponPosition_x, WeaponPosition_y, WeaponPosition_z), f));
    // This matters during a reload, the one case that reaches this branch with zoom flags still
    // up. Clearing them keeps the view from jumping back into the zoom once the reload ends.
    ZoomIdle = ZoomMove = ZoomFire = AltZoomFire = false;
    if (Idle) {
      // Sets a clean idle baseline. Idle is often up beside Fire, Move or Crouch, so
      // applyAnimationParameters() has to run afterwards to raise the active states again and take
      // "Idle" back down.
      setAnimatorBools(
          {"Idle"}, {"AltToAndFrom", "AlternateTo", "AlternateFrom", "Move", "ZoomMove",     "DryFire",     "FastMove",
                     "Reload",       "ReloadLoop",  "EndReload",     "Fire", "AltFire",      "EmptyReload", "ZoomIdle",
                     "MeleeAttack",  "Crouch",      "ZoomCrouch",    "Jump", "GrenadeThrow", "Select"});
    }
  }

  // 20. The animation parameters of every raised flag.
  applyAnimationParameters();

  // 21. The grenade slot is shown while this weapon is out.
  setActive(GrenadeSlot_, object().activeSelf());

  // 22. Move and idle clips play slower while crouching or jumping.
  if (animator) animator->setFloat("Speed", Player && (Player->isCrouching || Player->Jumping) ? 0.5f : 1.0f);
}

// Each block raises its own boolean and lowers the rivals it lists, so when two flags are up the
// later block has the last word. With Reload and Fire both up, the Reload block sets "Reload" on
// and "Fire" off, then the Fire block reverses both and the weapon fires. Moving a block therefore
// changes which state wins. The flags themselves are not changed here.
void Gun_Controller::applyAnimationParameters() {
  if (Move) {
    setAnimatorBools(
        {"Move"}, {"Idle", "AlternateTo", "AlternateFrom", "FastMove", "Reload", "Fire", "AltFire", "EmptyReload",
                   "MeleeAttack", "Crouch", "ZoomCrouch", "Jump", "GrenadeThrow", "ZoomMove", "ZoomIdle", "DryFire"});
    setActive(Collimator_, false);
  }
  if (Reload) {
    setAnimatorBools({"Reload"}, {"Move", "FastMove", "Idle", "Fire", "ZoomFire", "AltFire", "AltZoomFire", "EndReload",
                                  "ReloadLoop", "EmptyReload", "MeleeAttack", "Crouch", "ZoomCrouch", "Jump",
                                  "GrenadeThrow", "ZoomIdle", "ZoomMove"});
  }
  if (Fire) {
    setAnimatorBools({"Fire"}, {"ZoomFire", "ZoomMove", "ZoomIdle", "Move", "Idle", "Select", "FastMove", "Reload",
                                "EmptyReload", "MeleeAttack", "Crouch", "ZoomCrouch", "Jump", "GrenadeThrow"});
    if (DryFireSound) DryFireSound->stop();
  }
  if (EmptyReload) {
    setAnimatorBools({"EmptyReload"}, {"Move", "Idle", "FastMove", "EndReload", "ReloadLoop", "ZoomMove", "ZoomIdle",
                                       "Fire", "AltFire", "ZoomFire", "AltZoomFire", "Reload", "MeleeAttack", "Crouch",
                                       "ZoomCrouch", "Jump", "GrenadeThrow"});
  }
  if (FastMove) {
    setAnimatorBools({"FastMove"},
                     {"EmptyReload", "Move", "ZoomMove", "Idle", "Fire", "AltFire", "ZoomFire", "AltZoomFire", "Reload",
                      "MeleeAttack", "Crouch", "ZoomCrouch", "Jump", "GrenadeThrow"});
    if (DryFireSound) DryFireSound->stop();
  }
  if (ZoomIdle) {
    setAnimatorBools({"ZoomIdle"}, {"FastMove", "Idle", "ZoomFire", "ZoomMove", "AltZoomFire", "Reload", "EmptyReload",
                                    "ZoomCrouch"});
  }
  if (ZoomFire) {
    setAnimatorBools({"ZoomFire"}, {"AltZoomFire", "ZoomIdle", "Idle", "ZoomMove", "Fire", "AltFire", "Reload",
                                    "EmptyReload", "FastMove"});
  }
  if (ZoomMove) {
    setAnimatorBools({"ZoomMove"}, {"ZoomFire", "AltZoomFire", "ZoomIdle", "Idle", "Move", "Fire", "AltFire", "Reload",
                                    "EmptyReload", "ZoomCrouch", "FastMove"});
  }
  // This state and the next few lower just one idle boolean, so something like "Move" raised above
  // stays on beside them.
  if (MeleeAttack) setAnimatorBools({"MeleeAttack"}, {"Idle"});
  if (Crouch) setAnimatorBools({"Crouch"}, {"Idle"});
  if (ZoomCrouch) setAnimatorBools({"ZoomCrouch"}, {"ZoomIdle"});
  if (Jump) setAnimatorBools({"Jump"}, {"Idle"});
  if (GrenadeThrow) setAnimatorBools({"GrenadeThrow"}, {"Idle"});
  if (Select) {
    setAnimatorBools({"Select"}, {"PutAway"});
    setActive(GrenadeSlot_, true);
  }
  // Select and PutAway lower each other's boolean; with both up, PutAway wins because it comes
  // second.
  if (PutAway) setAnimatorBools({"PutAway"}, {"Fire", "Idle", "Select", "FastMove"});
  if (DryFire) setAnimatorBools({"DryFire"}, {"Fire", "ZoomFire", "AltFire", "AltZoomFire", "Idle", "EmptyReload"});
  if (AlternateTo) setAnimatorBools({"AlternateTo", "AlternateFrom"}, {"Idle", "Move"});
  if (AlternateFrom) setAnimatorBools({"AlternateFrom"}, {"AlternateTo", "Idle", "Move"});
  if (AltToAndFrom) setAnimatorBools({"AltToAndFrom"}, {"Idle"});
  if (ReloadLoop) setAnimatorBools({"ReloadLoop"}, {"EndReload", "Reload", "EmptyReload", "Idle", "Fire", "Move"});
  if (EndReload) {
    setAnimatorBools({"EndReload"}, {"Reload", "Move", "FastMove", "Idle", "Fire", "ReloadLoop", "EmptyReload",
                                     "MeleeAttack", "Crouch", "ZoomCrouch", "Jump", "GrenadeThrow"});
  }
  // Unlike Fire, this block runs after Crouch, Jump and GrenadeThrow, so the booleans it lowers
  // for them stay down this frame.
  if (AltFire) {
    setAnimatorBools({"AltFire"},
                     {"Fire", "ZoomFire", "ZoomMove", "Move", "Idle", "Select", "FastMove", "Reload", "EmptyReload",
                      "MeleeAttack", "Crouch", "ZoomCrouch", "Jump", "GrenadeThrow", "ZoomIdle"});
  }
  if (AltZoomFire) {
    setAnimatorBools({"AltZoomFire"},
                     {"ZoomFire", "ZoomIdle", "Idle", "ZoomMove", "Fire", "Reload", "EmptyReload", "AltFire"});
  }
}

void Gun_Controller::drawGui(engine::Gui& gui) {
  if (isUnarmed) return;
  const float h = static_cast<float>(gui.screenHeight());
  // Measured up from the bottom edge: on a screen 1080 high the label's top is at 1040.
  gui.label({20, h - 40, 100, 50}, std::to_string(clip) + "/" + std::to_string(AmmoReserve), mystyle);
}

void Gun_Controller::maincameraTurnON() {
  if (mainCamera) mainCamera->setEnabled(true);
}

// ---- animation events: sounds ---------------------------------------------------------------------

void Gun_Controller::PlayFireSound() { play(FireSound); }
// The weapon's clips call these by name, so renaming one means changing the clips as well.
void Gun_Controller::PlayReloadPart1Sound() { play(ReloadPart1Sound); }
void Gun_Controller::PlayReloadPart2Sound() { play(ReloadPart2Sound); }
void Gun_Controller::PlayReloadPart3Sound() { play(ReloadPart3Sound); }
void Gun_Controller::PlayReloadPart4Sound() { play(ReloadPart4Sound); }
void Gun_Controller::PlayReloadPart5Sound() { play(ReloadPart5Sound); }
void Gun_Controller::PlayReloadPart6Sound() { play(ReloadPart6Sound); }
void Gun_Controller::PlayReloadPart7Sound() { play(ReloadPart7Sound); }
void Gun_Controller::PlayReloadPart8Sound() { play(ReloadPart8Sound); }
void Gun_Controller::PlayCockSound() { play(CockSound); }
void Gun_Controller::PlayMeleeSound() { play(MeleeSound); }
void Gun_Controller::PlayPutawaySound() { play(PutawaySound); }
void Gun_Controller::PlayRetrieveSound() { play(RetrieveSound); }
void Gun_Controller::PlaySwitchSound() { play(SwitchSound); }
void Gun_Controller::PlayBoltPart1Sound() { play(BoltPart1Sound); }
void Gun_Controller::PlayBoltPart2Sound() { play(BoltPart2Sound); }
void Gun_Controller::PlayFlapPart1Sound() { play(FlapPart1Sound); }
void Gun_Controller::PlayFlapPart2Sound() { play(FlapPart2Sound); }
void Gun_Controller::PlaySlideSound() { play(SlideSound); }
void Gun_Controller::PlayRemovingSafetyPin() { play(RemovingSafetyPin); }
void Gun_Controller::PlayThrow() { play(Throw); }
void Gun_Controller::PlayFootsteps() {
  // Steps, jumps and crouches sound through the player, not through the weapon's own sources.
  if (Player) Player->Footsteps();
}
void Gun_Controller::PlayJumpSound() {
  if (Player) Player->JumpAudio();
}
void Gun_Controller::PlayCrouchSound() {
  if (Player) Player->CrouchAudio();
}

// ---- animation events: state changes --------------------------------------------------------------

void Gun_Controller::DisableSelectAnim() {
  // Ends both drawing and putting away, so one event can serve either clip.
  Select = PutAway = false;
  Idle = true;
}
void Gun_Controller::AltFireToIdle() {
  // Ends a shot in either fire mode. If the trigger is still held with rounds left, step 10 raises
  // the flag again on the next frame.
  AltFire = Fire = false;
  Idle = true;
}
void Gun_Controller::AltZoomFireToIdle() {
  AltZoomFire = false;
  ZoomIdle = true;
}
void Gun_Controller::DryFireToIdle() {
  DryFire = false;
  Idle = true;
}
void Gun_Controller::ReloadToIdle() {
  Reload = EmptyReload = false;
  Idle = true;
}
void Gun_Controller::GrenadeThrowToIdle() {
  GrenadeThrow = false;
  Idle = true;
}
void Gun_Controller::MeleeAttackToIdle() {
  MeleeAttack = false;
  Idle = true;
}
void Gun_Controller::CrouchToIdle() {
  Crouch = ZoomCrouch = false;
  Idle = true;
}
void Gun_Controller::JumpToIdle() {
  Jump = false;
  Idle = true;
}
void Gun_Controller::PlayReloadLoop() {
  // Passes a reload from its opening into the round-by-round loop. AddShotgunAmmo() then ends the
  // loop by raising EndReload, and EndReloadToIdle() finishes it.
  Reload = EmptyReload = false;
  ReloadLoop = true;
}
void Gun_Controller::EndReloadToIdle() {
  EndReload = false;
  Idle = true;
}
void Gun_Controller::AltToChangeLayerWeight() {
  // Layer 1 gets full weight once the switch to the alternate mode is done;
  // AltFromChangeLayerWeight() takes it back to 0.
  if (animator) animator->setLayerWeight(1, 1);
  AlternateTo = false;
  Idle = true;
}
void Gun_Controller::AltFromChangeLayerWeight() {
  if (animator) animator->setLayerWeight(1, 0);
  AlternateFrom = false;
  Idle = true;
}
void Gun_Controller::ShowCollimator() { setActive(Collimator_, true); }
void Gun_Controller::HideCollimator() { setActive(Collimator_, false); }

// ---- reload accounting ----------------------------------------------------------------------------

void Gun_Controller::AddAmmo() {
  // Rounds only change place, so `clip` plus `AmmoReserve` stays the same. With `AmmoQuantity` 30,
  // `clip` 10 and a reserve of 50, 20 rounds move and leave 30/30. With a reserve of 15, all 15
  // move and leave 25/0.
  const int total = clip + AmmoReserve;
  int moved;
  if (total > AmmoQuantity) {
    moved = AmmoQuantity - clip;
    clip = AmmoQuantity;
    AmmoReserve -= moved;
  } else {
    moved = AmmoReserve;
    clip = total;
    AmmoReserve = 0;
  }
  // The asset keeps the reserve the next level starts with. Pickups refill only the weapon in hand, so
  // the stored reserve is kept from going below zero (a negative reserve would leave the next level's
  // weapon unable to fire or reload).
  if (gun) gun->AmmoReserve = std::max(0, gun->AmmoReserve - moved);
}

void Gun_Controller::AddShotgunAmmo() {
  // Adds one round per call. Both end tests below are for equality, so the loop must begin with at
  // least one round in reserve and room in the magazine: 6/3 with `AmmoQuantity` 8 becomes 7/2,
  // then 8/1 and ends.
  clip += 1;
  AmmoReserve -= 1;
  if (AmmoReserve == 0 || clip == AmmoQuantity) {
    ReloadLoop = false;
    EndReload = true;
  }
}

// ---- timed routines -------------------------------------------------------------------------------

engine::Routine Gun_Controller::AltToAndFromDelay() {
  // Once the flags drop, applyAnimationParameters() stops raising their booleans, and the idle
  // block of step 19 can switch them off for good.
  co_await engine::seconds(0.2f);
  AltToAndFrom = false;
  AlternateTo = false;
}

engine::Routine Gun_Controller::StopFireSound() {
  // The sound runs on for a second after the request, whereas step 12 stops it at once when no
  // ammunition is left at all.
  co_await engine::seconds(1);
  if (FireSound) FireSound->stop();
}

// Gives the clips a plain method to call; the timed part runs as a routine on this weapon.
void Gun_Controller::ThrowGrenade() { startRoutine(ThrowGrenadeRoutine()); }

engine::Routine Gun_Controller::ThrowGrenadeRoutine() {
  // The object is switched on for just 0.01 s, so it is inactive again and ready to be activated
  // by the next throw.
  setActive(Grenade_, true);
  if (GrenadeSlot_) {
    // There is no lower limit here; step 17 is what requires at least one grenade before a throw
    // starts.
    if (auto* slot = GrenadeSlot_->getComponent<GrenadeSlot>()) slot->grenadeQuantity -= 1;
  }
  co_await engine::seconds(0.01f);
  setActive(Grenade_, false);
}

void Gun_Controller::AddProjectile() { startRoutine(AddProjectileRoutine()); }

engine::Routine Gun_Controller::AddProjectileRoutine() {
  // Same short pulse as for the grenade, but without any count to lower.
  setActive(Projectile_, true);
  co_await engine::seconds(0.01f);
  setActive(Projectile_, false);
}

engine::Routine Gun_Controller::AfterShootImage() {
  // Hosted by the enemy that was hurt; the overlay reference is taken at once so that the rest does not
  // depend on this weapon.
  const engine::Ref<engine::SceneObject> images = shootingImages;
  co_await engine::seconds(0.3f);
  setActive(images, true);
  co_await engine::seconds(1);
  setActive(images, false);
}

// Resets the fire mode together with the icons, so the weapon comes back in its main mode with the
// matching icon. `clip`, `AmmoReserve` and `isEmpty` are kept.
void Gun_Controller::Deactivation() {
  setActive(AmmoIcon1, true);
  setActive(AmmoIcon2, false);
  setActive(Collimator_, false);
  // The flags would otherwise survive while the object is inactive, and the weapon would resume an
  // old reload or shot when it is drawn again.
  Idle = Move = Reload = Fire = EmptyReload = FastMove = ZoomIdle = ZoomMove = ZoomFire = MeleeAttack = Crouch =
      ZoomCrouch = Jump = Select = PutAway = DryFire = AltToAndFrom = AltFire = AltZoomFire = ReloadLoop = EndReload =
          AlternateTo = AlternateFrom = GrenadeThrow = SwitchToAlt1 = SwitchToAlt2 = false;
  setActive(Crosshair_, false);
  object().setActive(false);
  // Hidden explicitly, because step 21 shows the slot on each frame this weapon is active.
  setActive(GrenadeSlot_, false);
  engine::log::debug("Deactvation called");
}
