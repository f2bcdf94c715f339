#pragma once
// The weapon wheel on the HUD. Each wheel button calls one choice: the chosen weapon object under the
// player's weapon holder becomes the only active one of the nine, and a few HUD and on-screen controls
// follow it (the pistol's refill button shows only with the pistol, the scope control hides with it,
// the sci-fi HUD shows only with a sci-fi gun, the cartridge counter only without one). A weapon put away keeps its
// magazine and reserve. Choosing a sci-fi gun asks the sci-fi fire control to reload its data from the new gun (a full
// firing budget) and tells the pickups that a sci-fi gun has been taken (sciFiContainerTrigger).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class SceneObject;
}

class WeaponSwitching : public engine::Component {
 public:
  GW_REFLECT(WeaponSwitching);

  // Set by a sci-fi choice, consumed by the first SciFiWeaponIndicator that sees it.
  static inline engine::Static<bool> sciFiContainerTrigger{false};

  int selectedWeapon = 0;
  engine::Ref<engine::SceneObject> wheelUI;
  engine::Ref<engine::SceneObject> buttonON;
  engine::Ref<engine::SceneObject> AssultRifle, MachineGun, SemiAutomaticPistal, shotGun, shoulderLAunchedMissile,
      Sniper_Rifile, subMachineGun, SciFiGuns, LightningGun;
  // Which conventional weapon is in hand; the pistol is the starting weapon.
  bool _AssultRifle = false, _MachineGun = false, _SemiAutomaticPistal = false, _shotGun = false,
       _shoulderLAunchedMissile = false, _Sniper_Rifile = false, _subMachineGun = false;
  engine::Ref<engine::SceneObject> hudcanvas;
  engine::Ref<engine::SceneObject> inputHost;

  void firstFrame() override;
  void frame() override;

  // Wheel buttons.
  void wheelImageActive();
  void exit();
  void Assult();
  void Machinegun();
  void pistal();
  void ShotGun();
  void ShoulderMissile();
  void Sniper();
  void SubMachine();
  void SciFiGun();
  void SciFiLightningGun();

 private:
  void chooseConventional(const engine::Ref<engine::SceneObject>& chosen, bool& flag);
  void chooseSciFi(const engine::Ref<engine::SceneObject>& chosen, size_t promptChild);
  void closeWheel();
  void putAwayAllBut(const engine::SceneObject* chosen);
  void setHudChild(size_t index, bool active) const;
  void setControl(size_t index, bool active) const;
};
