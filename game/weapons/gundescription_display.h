/*
 * Declares the link between a gunDesDataAsset and the widgets that present it. The panel stores no
 * copy of the values, since frame() reads them from `gun` each time.
 */
#pragma once
// A gun-shop panel showing one gun description: its texts, statistic bars and buttons.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class gunDesDataAsset;

class GundescriptionDisplay : public engine::Component {
 public:
  GW_REFLECT(GundescriptionDisplay);

  // May be null, in which case the panel stays as it is.
  gunDesDataAsset* gun = nullptr;
  engine::Ref<engine::Text> upgradestarText, nameText;
  engine::Ref<engine::Image> DMGImage, DMGUpgardeImage, Acuracy, AccuracyUpgrade, FRate, FRateUpgrade, relode,
      relodeUpgrade, Critical, CriticalUpgrade, durability;
  engine::Ref<engine::Text> UpgradeAmountText;
  engine::Ref<engine::SceneObject> upgardeButton, BuyButton;
  engine::Ref<engine::Text> GunBuyingText;
  engine::Ref<engine::SceneObject> lockImage;
  engine::Ref<engine::Text> AmmoReserveText, ReserveAmmoBuy;

  void frame() override;
  // Both methods only ever hide objects, so calling them repeatedly does no harm.
  void DeactivateUpgrade();
  void DeactivateBuyButton();
};
