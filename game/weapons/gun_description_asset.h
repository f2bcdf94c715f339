#pragma once
// The description of one purchasable gun: damage, the stored reserve carried from level to level,
// upgrade level, prices and the fills of the shop's statistic bars.
#include <string>

#include "engine/core/reflect.h"
#include "engine/persist/data_asset.h"

class gunDesDataAsset : public engine::DataAsset {
 public:
  GW_REFLECT(gunDesDataAsset);

  std::string name;
  std::string description;
  int upgradeStar = 0;
  float DMGImage = 0;
  float ACC = 0;
  float FRate = 0;
  float Reload = 0;
  float critical = 0;
  float Duarbility = 0;
  int Damage = 0;
  int AmmoReserve = 0;
  float CriticalUpgrade = 0;
  float ReloadUpgrade = 0;
  float ACCUpgrade = 0;
  float FrateUpgrade = 0;
  float DMGUpgrade = 0;
  int PriceReserveAmmo = 0;
  int upgradeAmount = 0;
  bool MaximumUpgrade = false;
  bool Buy = false;
  int BuyingAmount = 0;

  // Writes name, description and damage, run together, to the debug log.
  void Print() const;
};
