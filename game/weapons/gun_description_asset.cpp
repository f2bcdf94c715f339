/*
 * Registers the gun description's data under string names and provides a debug print of it. The
 * values are plain stored numbers and texts; nothing here derives one from another or checks its
 * range.
 */
#include "game/weapons/gun_description_asset.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"

// Each key is spelled exactly like its member, including Duarbility and FrateUpgrade, so a rename
// has to cover both.
GW_DEFINE_TYPE(gunDesDataAsset) {
  t.base<engine::DataAsset>();
  t.field("name", &gunDesDataAsset::name);
  t.field("description", &gunDesDataAsset::description);
  t.field("upgradeStar", &gunDesDataAsset::upgradeStar);
  t.field("DMGImage", &gunDesDataAsset::DMGImage);
  t.field("ACC", &gunDesDataAsset::ACC);
  t.field("FRate", &gunDesDataAsset::FRate);
  t.field("Reload", &gunDesDataAsset::Reload);
  t.field("critical", &gunDesDataAsset::critical);
  t.field("Duarbility", &gunDesDataAsset::Duarbility);
  t.field("Damage", &gunDesDataAsset::Damage);
  t.field("AmmoReserve", &gunDesDataAsset::AmmoReserve);
  t.field("CriticalUpgrade", &gunDesDataAsset::CriticalUpgrade);
  t.field("ReloadUpgrade", &gunDesDataAsset::ReloadUpgrade);
  t.field("ACCUpgrade", &gunDesDataAsset::ACCUpgrade);
  t.field("FrateUpgrade", &gunDesDataAsset::FrateUpgrade);
  t.field("DMGUpgrade", &gunDesDataAsset::DMGUpgrade);
  t.field("PriceReserveAmmo", &gunDesDataAsset::PriceReserveAmmo);
  t.field("upgradeAmount", &gunDesDataAsset::upgradeAmount);
  t.field("MaximumUpgrade", &gunDesDataAsset::MaximumUpgrade);
  // GunsActivating and the shop panel both read this flag to decide whether the gun is owned.
  t.field("Buy", &gunDesDataAsset::Buy);
  t.field("BuyingAmount", &gunDesDataAsset::BuyingAmount);
}

// No separators are added: "Rifle", "Fast" and 30 come out as "RifleFast30".
void gunDesDataAsset::Print() const { engine::log::debug(name + description + std::to_string(Damage)); }
