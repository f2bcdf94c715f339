/*
 * Writes fixed default numbers straight into the data assets, one method per asset, each usable
 * alone or through resetToDefault. No method relies on another having run. Six of the gun methods
 * send their common fields through resetUpgrades and set the gun's own fields around that call;
 * the missile launcher's method writes its few fields directly. The assets are changed in place,
 * and nothing here saves them to a file.
 */
#include "game/economy/reset_assets.h"

#include "engine/core/builder.h"
#include "game/core/player_settings_asset.h"
#include "game/weapons/gun_description_asset.h"

GW_DEFINE_TYPE(ResetDataAssets) {
  using R = ResetDataAssets;
  t.field("Assult", &R::Assult);
  t.field("machineGun", &R::machineGun);
  t.field("pistol", &R::pistol);
  t.field("shotGun", &R::shotGun);
  t.field("shoulderLaunchedMissile", &R::shoulderLaunchedMissile);
  t.field("sniper", &R::sniper);
  t.field("subMachinegun", &R::subMachinegun);
  t.field("playerPrefrence", &R::playerPrefrence);
  t.method("resetToDefault", &R::resetToDefault);
  t.method("PlayerPref", &R::PlayerPref);
  t.method("AssultGun", &R::AssultGun);
  t.method("machinegun", &R::machinegun);
  t.method("pistal", &R::pistal);
  t.method("ShotGun", &R::ShotGun);
  t.method("Sniper", &R::Sniper);
  t.method("submachine", &R::submachine);
  t.method("shoulderMissile", &R::shoulderMissile);
}

namespace {

// The upgrade bars and prices every reset gun gets back (the missile launcher has no bars to reset).
struct UpgradeDefaults {
  // Callers fill this by position, so the order here decides which bar a number reaches: in {0.2f,
  // 0.3f, 0.12f, 0.4f, 0.2f} the 0.12 is the accuracy. Swapping two members would still compile
  // and would silently mix up the bars.
  float critical, reload, accuracy, fireRate, damage;
};

// Two different damage values come in: d.damage goes to the DMGUpgrade bar, a fraction such as
// 0.2, while the damage parameter is the gun's Damage, such as 10.
void resetUpgrades(gunDesDataAsset& gun, const UpgradeDefaults& d, int damage, int upgradeAmount) {
  gun.Damage = damage;
  gun.CriticalUpgrade = d.critical;
  gun.ReloadUpgrade = d.reload;
  gun.ACCUpgrade = d.accuracy;
  gun.FrateUpgrade = d.fireRate;
  gun.DMGUpgrade = d.damage;
  gun.upgradeAmount = upgradeAmount;
}

}  // namespace

void ResetDataAssets::resetToDefault() {
  PlayerPref();
  AssultGun();
  machinegun();
  pistal();
  ShotGun();
  Sniper();
  submachine();
  shoulderMissile();
}

void ResetDataAssets::PlayerPref() {
  if (!playerPrefrence) return;
  PlayerSettingsDataAssets& p = *playerPrefrence;
  // Stocks are assigned, not topped up: a player holding 5 health boosters has 1 afterwards.
  p.healthBooster = 1;
  p.healthBoosterPrice = 1000;
  p.MultiRockets = 1;
  p.MultirocketPrice = 1000;
  p.SecondChance = 0;
  p.secondChancePrice = 1000;
  // The multi-rocket button works while this is raised; once the stock had run out it stayed lowered
  // for good, though rockets are in stock again now.
  if (p.MultiRockets > 0) p.HaveMultirocketBool = true;
}

void ResetDataAssets::AssultGun() {
  if (!Assult) return;
  gunDesDataAsset& g = *Assult;
  g.upgradeStar = 2;
  // ACC, FRate, Reload and critical get the same numbers as their upgrade fields below, such as
  // 0.12 for both ACC and ACCUpgrade. DMGImage does not follow DMGUpgrade: it is 0.5 against 0.2.
  g.DMGImage = 0.5f;
  g.ACC = 0.12f;
  g.FRate = 0.4f;
  g.Reload = 0.3f;
  g.critical = 0.2f;
  g.Duarbility = 1;
  resetUpgrades(g, {0.2f, 0.3f, 0.12f, 0.4f, 0.2f}, 10, 5000);
  g.BuyingAmount = 13000;
}

void ResetDataAssets::machinegun() {
  if (!machineGun) return;
  gunDesDataAsset& g = *machineGun;
  g.upgradeStar = 0;
  g.DMGImage = 0.5f;
  resetUpgrades(g, {0.1f, 0.1f, 0.3f, 0.1f, 0.2f}, 30, 7000);
  g.BuyingAmount = 20000;
}

void ResetDataAssets::pistal() {
  if (!pistol) return;
  pistol->upgradeStar = 3;
  resetUpgrades(*pistol, {0.1f, 0.1f, 0.2f, 0.4f, 0.01f}, 3, 500);
  // The pistol gets ownership here and no BuyingAmount, so its buying price stays as it was.
  pistol->Buy = true;
}

void ResetDataAssets::ShotGun() {
  if (!shotGun) return;
  shotGun->upgradeStar = 0;
  resetUpgrades(*shotGun, {0.2f, 0.2f, 0.4f, 0.1f, 0.3f}, 25, 2000);
  shotGun->BuyingAmount = 15000;
}

void ResetDataAssets::Sniper() {
  if (!sniper) return;
  resetUpgrades(*sniper, {0.6f, 0.2f, 0.3f, 0.32f, 0.5f}, 40, 40000);
  sniper->BuyingAmount = 25000;
}

void ResetDataAssets::submachine() {
  if (!subMachinegun) return;
  resetUpgrades(*subMachinegun, {0.3f, 0.4f, 0.4f, 0.6f, 0.5f}, 50, 10000);
  subMachinegun->BuyingAmount = 35000;
}

void ResetDataAssets::shoulderMissile() {
  if (!shoulderLaunchedMissile) return;
  gunDesDataAsset& g = *shoulderLaunchedMissile;
  g.upgradeStar = 5;
  // Set directly, because resetUpgrades would also overwrite the five upgrade bars, which this gun
  // keeps.
  g.Damage = 100;
  g.upgradeAmount = 50000;
  g.BuyingAmount = 100000;
}
