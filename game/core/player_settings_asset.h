#pragma once
// The player-settings data asset: consumable stocks and their prices, the sound and vibration switches,
// and the health the player starts each scene with.
#include "engine/core/reflect.h"
#include "engine/persist/data_asset.h"

class PlayerSettingsDataAssets : public engine::DataAsset {
 public:
  GW_REFLECT(PlayerSettingsDataAssets);

  int healthBooster = 0;
  int healthBoosterPrice = 0;
  int MultiRockets = 0;
  int MultirocketPrice = 0;
  int SecondChance = 0;
  int secondChancePrice = 0;
  int TotalGold = 0;
  bool healthBoosterBool = false;
  bool HaveMultirocketBool = false;
  bool Vibration = false;
  bool GameAudio = false;
  bool gameMusic = false;
  int PlayerTemperoryHealth = 0;
};
