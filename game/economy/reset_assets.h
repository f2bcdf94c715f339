#pragma once
// The settings panel's Reset button: puts the prices, upgrade levels, damage and shop bars of the
// seven guns and the consumable stocks and prices back to their defaults. Fields a step does not name
// keep their values; in particular every gun stays bought or not as it was, except the pistol, which
// is always owned afterwards.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class gunDesDataAsset;
class PlayerSettingsDataAssets;

class ResetDataAssets : public engine::Component {
 public:
  GW_REFLECT(ResetDataAssets);

  gunDesDataAsset* Assult = nullptr;
  gunDesDataAsset* machineGun = nullptr;
  gunDesDataAsset* pistol = nullptr;
  gunDesDataAsset* shotGun = nullptr;
  gunDesDataAsset* shoulderLaunchedMissile = nullptr;
  gunDesDataAsset* sniper = nullptr;
  gunDesDataAsset* subMachinegun = nullptr;
  PlayerSettingsDataAssets* playerPrefrence = nullptr;

  // Every step below, in this order: PlayerPref, AssultGun, machinegun, pistal, ShotGun, Sniper,
  // submachine, shoulderMissile. A step whose asset is not set is skipped.
  void resetToDefault();

  // Consumable stocks and prices; the multi-rocket button is usable again, since a rocket is in stock.
  void PlayerPref();
  void AssultGun();
  void machinegun();
  void pistal();
  void ShotGun();
  void Sniper();
  void submachine();
  void shoulderMissile();
};
