#include "game/weapons/gun_description_asset.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"

GW_DEFINE_TYPE(gunDesScriptableObject) {
  t.base<engine::DataAsset>();
  t.field("name", &gunDesScriptableObject::name);
  t.field("description", &gunDesScriptableObject::description);
  t.field("upgradeStar", &gunDesScriptableObject::upgradeStar);
  t.field("DMGImage", &gunDesScriptableObject::DMGImage);
  t.field("ACC", &gunDesScriptableObject::ACC);
  t.field("FRate", &gunDesScriptableObject::FRate);
  t.field("Reload", &gunDesScriptableObject::Reload);
  t.field("critical", &gunDesScriptableObject::critical);
  t.field("Duarbility", &gunDesScriptableObject::Duarbility);
  t.field("Damage", &gunDesScriptableObject::Damage);
  t.field("AmmoReserve", &gunDesScriptableObject::AmmoReserve);
  t.field("CriticalUpgrade", &gunDesScriptableObject::CriticalUpgrade);
  t.field("ReloadUpgrade", &gunDesScriptableObject::ReloadUpgrade);
  t.field("ACCUpgrade", &gunDesScriptableObject::ACCUpgrade);
  t.field("FrateUpgrade", &gunDesScriptableObject::FrateUpgrade);
  t.field("DMGUpgrade", &gunDesScriptableObject::DMGUpgrade);
  t.field("PriceReserveAmmo", &gunDesScriptableObject::PriceReserveAmmo);
  t.field("upgradeAmount", &gunDesScriptableObject::upgradeAmount);
  t.field("MaximumUpgrade", &gunDesScriptableObject::MaximumUpgrade);
  t.field("Buy", &gunDesScriptableObject::Buy);
  t.field("BuyingAmount", &gunDesScriptableObject::BuyingAmount);
}

void gunDesScriptableObject::Print() const { engine::log::debug(name + description + std::to_string(Damage)); }
