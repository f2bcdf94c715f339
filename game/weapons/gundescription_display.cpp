/*
 * Copies one gun description into the widgets of a shop panel. frame() pulls every value afresh,
 * so a change to the asset shows up without any notification. It then calls the two Deactivate
 * methods, which hide buttons that no longer apply. Data flows one way only, from the asset to the
 * widgets.
 */
#include "game/weapons/gundescription_display.h"

#include <string>

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/weapons/gun_description_asset.h"

// The two methods are registered beside the fields, although frame() also calls them directly.
GW_DEFINE_TYPE(GundescriptionDisplay) {
  using G = GundescriptionDisplay;
  t.field("gun", &G::gun);
  t.field("upgradestarText", &G::upgradestarText);
  t.field("nameText", &G::nameText);
  t.field("DMGImage", &G::DMGImage);
  t.field("DMGUpgardeImage", &G::DMGUpgardeImage);
  t.field("Acuracy", &G::Acuracy);
  t.field("AccuracyUpgrade", &G::AccuracyUpgrade);
  t.field("FRate", &G::FRate);
  t.field("FRateUpgrade", &G::FRateUpgrade);
  t.field("relode", &G::relode);
  t.field("relodeUpgrade", &G::relodeUpgrade);
  t.field("Critical", &G::Critical);
  t.field("CriticalUpgrade", &G::CriticalUpgrade);
  t.field("durability", &G::durability);
  t.field("UpgradeAmountText", &G::UpgradeAmountText);
  t.field("upgardeButton", &G::upgardeButton);
  t.field("BuyButton", &G::BuyButton);
  t.field("GunBuyingText", &G::GunBuyingText);
  t.field("lockImage", &G::lockImage);
  t.field("AmmoReserveText", &G::AmmoReserveText);
  t.field("ReserveAmmoBuy", &G::ReserveAmmoBuy);
  t.method("DeactivateUpgrade", &G::DeactivateUpgrade);
  t.method("DeactivateBuyButton", &G::DeactivateBuyButton);
}

namespace {
// An unassigned widget is skipped, so a panel may leave out any of its texts.
void setText(const engine::Ref<engine::Text>& text, int value) {
  if (text) text->text = std::to_string(value);
}
// The value is passed on unclamped; the asset has to hold it in the range that the image's fill
// expects.
void setFill(const engine::Ref<engine::Image>& image, float value) {
  if (image) image->fillAmount = value;
}
}  // namespace

void GundescriptionDisplay::frame() {
  // Without a gun the panel keeps whatever it showed last.
  if (!gun) return;
  setText(AmmoReserveText, gun->AmmoReserve);
  if (nameText) nameText->text = gun->name;
  setText(upgradestarText, gun->upgradeStar);
  setText(UpgradeAmountText, gun->upgradeAmount);
  setText(GunBuyingText, gun->BuyingAmount);
  setText(ReserveAmmoBuy, gun->PriceReserveAmmo);

  setFill(DMGImage, gun->DMGImage);
  // Each statistic with an upgrade has two images, one filled from the current value and one from
  // the upgrade value.
  setFill(DMGUpgardeImage, gun->DMGUpgrade);
  setFill(FRate, gun->FRate);
  setFill(FRateUpgrade, gun->FrateUpgrade);
  setFill(relode, gun->Reload);
  setFill(relodeUpgrade, gun->ReloadUpgrade);
  setFill(Critical, gun->critical);
  setFill(CriticalUpgrade, gun->CriticalUpgrade);
  setFill(durability, gun->Duarbility);
  setFill(Acuracy, gun->ACC);
  setFill(AccuracyUpgrade, gun->ACCUpgrade);

  DeactivateUpgrade();
  DeactivateBuyButton();
}

// Works in one direction: it hides the button at the maximum level, but clearing MaximumUpgrade
// later does not bring it back.
void GundescriptionDisplay::DeactivateUpgrade() {
  if (gun && gun->MaximumUpgrade && upgardeButton) upgardeButton->setActive(false);
}

// Hides the buy button and the lock together once Buy is set; each is tested separately, so either
// may be missing.
void GundescriptionDisplay::DeactivateBuyButton() {
  if (!gun || !gun->Buy) return;
  if (BuyButton) BuyButton->setActive(false);
  if (lockImage) lockImage->setActive(false);
}
