/*
 * Switches the active object among nine weapon references and brings the wheel, the HUD children
 * and an on-screen control into line with the choice. Seven of the public choices go through
 * chooseConventional and two through chooseSciFi; both close the wheel, leave one weapon active
 * through putAwayAllBut and then write HUD children by index. firstFrame looks up the canvas and
 * the input host that those index-based calls work on. The weapon flags carry state between calls,
 * and frame reads the pistol's flag to drive the scope control.
 */
#include "game/weapons/weapon_switching.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "game/weapons/turret_fire.h"

// The strings are separate from the C++ identifiers, so renaming a member does not rename its key,
// and whatever looks it up by name depends on the exact spelling here.
GW_DEFINE_TYPE(WeaponSwitching) {
  t.field("selectedWeapon", &WeaponSwitching::selectedWeapon);
  t.field("wheelUI", &WeaponSwitching::wheelUI);
  t.field("buttonON", &WeaponSwitching::buttonON);
  t.field("AssultRifle", &WeaponSwitching::AssultRifle);
  t.field("MachineGun", &WeaponSwitching::MachineGun);
  t.field("SemiAutomaticPistal", &WeaponSwitching::SemiAutomaticPistal);
  t.field("shotGun", &WeaponSwitching::shotGun);
  t.field("shoulderLAunchedMissile", &WeaponSwitching::shoulderLAunchedMissile);
  t.field("Sniper_Rifile", &WeaponSwitching::Sniper_Rifile);
  t.field("subMachineGun", &WeaponSwitching::subMachineGun);
  t.field("SciFiGuns", &WeaponSwitching::SciFiGuns);
  t.field("LightningGun", &WeaponSwitching::LightningGun);
  t.field("_AssultRifle", &WeaponSwitching::_AssultRifle);
  t.field("_MachineGun", &WeaponSwitching::_MachineGun);
  t.field("_SemiAutomaticPistal", &WeaponSwitching::_SemiAutomaticPistal);
  t.field("_shotGun", &WeaponSwitching::_shotGun);
  t.field("_shoulderLAunchedMissile", &WeaponSwitching::_shoulderLAunchedMissile);
  t.field("_Sniper_Rifile", &WeaponSwitching::_Sniper_Rifile);
  t.field("_subMachineGun", &WeaponSwitching::_subMachineGun);
  t.field("hudcanvas", &WeaponSwitching::hudcanvas);
  t.field("inputHost", &WeaponSwitching::inputHost);
  t.method("wheelImageActive", &WeaponSwitching::wheelImageActive);
  t.method("exit", &WeaponSwitching::exit);
  t.method("Assult", &WeaponSwitching::Assult);
  t.method("Machinegun", &WeaponSwitching::Machinegun);
  t.method("pistal", &WeaponSwitching::pistal);
  t.method("ShotGun", &WeaponSwitching::ShotGun);
  t.method("ShoulderMissile", &WeaponSwitching::ShoulderMissile);
  t.method("Sniper", &WeaponSwitching::Sniper);
  t.method("SubMachine", &WeaponSwitching::SubMachine);
  t.method("SciFiGun", &WeaponSwitching::SciFiGun);
  t.method("SciFiLightningGun", &WeaponSwitching::SciFiLightningGun);
}

namespace {

// HUD children and the on-screen control this component switches.
constexpr size_t kAmmoPanel = 5;  // the cartridge counter: a sci-fi gun shows its charge instead
// These numbers are positions among the children of hudcanvas, so reordering that canvas makes the
// calls below switch a different object.
constexpr size_t kPistolHud = 16;
constexpr size_t kSciFiHud = 19;
constexpr size_t kLightningPrompt = 22;
constexpr size_t kSciFiPrompt = 23;
// Counted among the children of inputHost, unlike the indices above.
constexpr size_t kScopeControl = 3;

// An unassigned reference is skipped, so a weapon or wheel field may stay empty.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->setActive(active);
}

}  // namespace

// Replaces whatever the two registered object fields held with the result of a lookup by name.
// Only the flags are set to the pistol; the weapon objects keep the active state they already
// have.
void WeaponSwitching::firstFrame() {
  inputHost = engine::findObject("InputHost");
  hudcanvas = engine::findObject("Hud Canvas");
  _SemiAutomaticPistal = true;
  _AssultRifle = _MachineGun = _shotGun = _shoulderLAunchedMissile = _Sniper_Rifile = _subMachineGun = false;
}

// Runs every frame, so the pistol flag overrides whatever an earlier setControl call left on this
// control.
void WeaponSwitching::frame() { setControl(kScopeControl, !_SemiAutomaticPistal); }

void WeaponSwitching::setHudChild(size_t index, bool active) const {
  if (!hudcanvas) return;
  if (engine::SceneObject* child = hudcanvas->child(index)) child->setActive(active);
}

void WeaponSwitching::setControl(size_t index, bool active) const {
  if (!inputHost) return;
  if (engine::SceneObject* child = inputHost->child(index)) child->setActive(active);
}

void WeaponSwitching::wheelImageActive() {
  setActive(wheelUI, true);
  setActive(buttonON, false);
}

void WeaponSwitching::exit() { closeWheel(); }

void WeaponSwitching::closeWheel() {
  setActive(wheelUI, false);
  setActive(buttonON, true);
}

// Compares object pointers, so the chosen weapon is never switched off on the way. With a null
// choice, every assigned weapon is put away.
void WeaponSwitching::putAwayAllBut(const engine::SceneObject* chosen) {
  for (const engine::Ref<engine::SceneObject>* weapon :
       {&AssultRifle, &MachineGun, &SemiAutomaticPistal, &shotGun, &shoulderLAunchedMissile, &Sniper_Rifile,
        &subMachineGun, &SciFiGuns, &LightningGun}) {
    if (weapon->get() != chosen) setActive(*weapon, false);
  }
}

// The flag must be one of this object's seven weapon flags, passed by reference, because both its
// value and its address are used.
void WeaponSwitching::chooseConventional(const engine::Ref<engine::SceneObject>& chosen, bool& flag) {
  closeWheel();
  setActive(chosen, true);
  putAwayAllBut(chosen.get());
  setHudChild(kSciFiHud, false);
  setHudChild(kAmmoPanel, true);
  // Clearing comes before setting because flag refers to one of these seven; the other order would
  // wipe the choice just made.
  _AssultRifle = _MachineGun = _SemiAutomaticPistal = _shotGun = _shoulderLAunchedMissile = _Sniper_Rifile =
      _subMachineGun = false;
  flag = true;
  // Compares addresses, not values: Sniper passes _Sniper_Rifile, so pistol is false, child 16 of
  // the HUD goes off and control 3 comes on, while pistal gives the reverse.
  const bool pistol = &flag == &_SemiAutomaticPistal;
  setHudChild(kPistolHud, pistol);
  setControl(kScopeControl, !pistol);
}

void WeaponSwitching::Assult() {
  chooseConventional(AssultRifle, _AssultRifle);
  engine::log::debug("assult selected");
}
// Each handler must pair a weapon with its own flag, or the object shown and the recorded choice
// would disagree.
void WeaponSwitching::Machinegun() { chooseConventional(MachineGun, _MachineGun); }
void WeaponSwitching::pistal() { chooseConventional(SemiAutomaticPistal, _SemiAutomaticPistal); }
void WeaponSwitching::ShotGun() { chooseConventional(shotGun, _shotGun); }
void WeaponSwitching::ShoulderMissile() { chooseConventional(shoulderLAunchedMissile, _shoulderLAunchedMissile); }
void WeaponSwitching::Sniper() { chooseConventional(Sniper_Rifile, _Sniper_Rifile); }
void WeaponSwitching::SubMachine() { chooseConventional(subMachineGun, _subMachineGun); }

void WeaponSwitching::chooseSciFi(const engine::Ref<engine::SceneObject>& chosen, size_t promptChild) {
  closeWheel();
  putAwayAllBut(chosen.get());
  setActive(chosen, true);
  _SemiAutomaticPistal = false;
  setHudChild(kPistolHud, false);
  setControl(kScopeControl, false);
  setHudChild(kSciFiHud, true);
  setHudChild(kAmmoPanel, false);
  TurretFire::forGunSOUpdate = true;
  // Hides just the prompt belonging to the chosen gun: child 23 for SciFiGun, child 22 for
  // SciFiLightningGun. The other prompt is left as it is.
  setHudChild(promptChild, false);
  sciFiContainerTrigger = true;
  setHudChild(kSciFiHud, true);
}

void WeaponSwitching::SciFiGun() { chooseSciFi(SciFiGuns, kSciFiPrompt); }
void WeaponSwitching::SciFiLightningGun() { chooseSciFi(LightningGun, kLightningPrompt); }
