// The gun-shop panel: texts and bars from the asset, and the buttons an owned or maxed gun hides.
#include "game/weapons/gundescription_display.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/weapons/gun_description_asset.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Builds a shop card from a gun asset held in the test, runs one frame, and checks that the
// display has copied the asset's texts and fill amounts and switched its buttons. A fresh card and
// asset are made for each case, so no state carries over. The second test needs no card: it calls
// the asset's own print method and looks for the result in the log.
class ShopPanel : public gwtest::EngineTest {};

TEST_F(ShopPanel, ShowsTheAssetAndHidesButtonsOfOwnedOrMaxedGuns) {
  struct Case {
    bool bought, maxed;
    bool buyShown, lockShown, upgradeShown;
  };
  // The four rows cover both flags in each combination. Buy button and lock follow the bought flag
  // alone, the upgrade button the maxed flag alone.
  for (const Case& c : {Case{false, false, true, true, true}, Case{true, false, false, false, true},
                        Case{false, true, true, true, false}, Case{true, true, false, false, false}}) {
    gunDesDataAsset gun;
    gun.name = "Sniper Rifle";
    gun.AmmoReserve = 50;
    gun.upgradeAmount = 40000;
    // The two bars get different values, so a display that swapped them would fail.
    gun.DMGImage = 0.8f;
    gun.ACCUpgrade = 0.3f;
    gun.Buy = c.bought;
    gun.MaximumUpgrade = c.maxed;
    auto& panel = SceneObject::create("Card");
    auto& display = panel.addComponent<GundescriptionDisplay>();
    display.gun = &gun;
    display.nameText = &SceneObject::create("Name", &panel).addComponent<engine::Text>();
    display.AmmoReserveText = &SceneObject::create("Reserve", &panel).addComponent<engine::Text>();
    display.UpgradeAmountText = &SceneObject::create("Price", &panel).addComponent<engine::Text>();
    display.DMGImage = &SceneObject::create("Damage", &panel).addComponent<engine::Image>();
    display.AccuracyUpgrade = &SceneObject::create("AccUp", &panel).addComponent<engine::Image>();
    display.BuyButton = &SceneObject::create("Buy", &panel);
    display.lockImage = &SceneObject::create("Lock", &panel);
    display.upgardeButton = &SceneObject::create("Upgrade", &panel);
    frames(1);
    EXPECT_EQ(display.nameText->text, "Sniper Rifle");
    EXPECT_EQ(display.AmmoReserveText->text, "50");
    EXPECT_EQ(display.UpgradeAmountText->text, "40000");
    EXPECT_FLOAT_EQ(display.DMGImage->fillAmount, 0.8f);
    EXPECT_FLOAT_EQ(display.AccuracyUpgrade->fillAmount, 0.3f);
    EXPECT_EQ(display.BuyButton->activeSelf(), c.buyShown);
    EXPECT_EQ(display.lockImage->activeSelf(), c.lockShown);
    EXPECT_EQ(display.upgardeButton->activeSelf(), c.upgradeShown);
    // The display points at an asset local to this iteration, so the panel has to go before the
    // loop body ends.
    engine::destroy(panel);
    frames(1);
  }
}

TEST_F(ShopPanel, PrintLogsNameDescriptionAndDamage) {
  gunDesDataAsset gun;
  gun.name = "Pistol";
  gun.description = "Sidearm";
  gun.Damage = 3;
  gun.Print();
  // The three parts are joined without separators: "Pistol", "Sidearm" and 3.
  EXPECT_EQ(engine::log::count("PistolSidearm3"), 1);
}

}  // namespace
