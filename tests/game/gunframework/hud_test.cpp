// The gun HUD: the ammunition counter, the hit marker, the crosshair's arms and fade.
#include <gtest/gtest.h>

#include <string>

#include "gun_rig.h"

namespace {

// Drives the HUD through the shared gun rig and reads back what it shows after a set number of
// frames. Tests spawn a player with or without a gun, set the values the HUD displays, step time
// in kDt frames of 0.02 s and compare text, colours and positions. The fade checks depend on exact
// frame counts, so a different kDt would shift their expected values.
class Hud : public GunRig {};

struct Counter {
  int clip, reserve, startingClips;
  const char* text;
};

class AmmoCounter : public Hud, public ::testing::WithParamInterface<Counter> {};

TEST_P(AmmoCounter, ShowsTheClipAndTheReserveOfAGunThatHasOne) {
  GunObject& g = gun("Gun");
  g.startingClips = GetParam().startingClips;
  g.gunIcon = "Icon_Gun";
  g.ammoOffsetX = 150;
  spawn({&g});
  // handler(0) belongs to the spawned gun, so the counts are written after spawn() and before the
  // single frame that redraws the text.
  handler(0).ammoInClip = GetParam().clip;
  handler(0).totalAmmo = GetParam().reserve;
  frames(1, kDt);
  EXPECT_EQ(ui->ammoText->text, GetParam().text);
  EXPECT_TRUE(ui->ammoText->enabled());
  EXPECT_TRUE(ui->gunImage->enabled());
  EXPECT_EQ(ui->gunImage->sprite, "Icon_Gun");
  // A positive ammoOffsetX moves the counter's right edge inwards: 150 is expected as -150.
  EXPECT_EQ(ui->ammoText->getComponent<engine::UiRect>()->offsetMax(), (engine::Vec2{-150, 0}));
}

// With startingClips at -1 the reserve is left out, so 7 and 0 give "7". The sign of the clip
// count itself changes nothing: -1 with two starting clips still prints "-1 | 20".
INSTANTIATE_TEST_SUITE_P(Table, AmmoCounter,
                         testing::Values(Counter{12, 36, 3, "12 | 36"}, Counter{0, 0, 3, "0 | 0"},
                                         Counter{7, 0, -1, "7"}, Counter{-1, 20, 2, "-1 | 20"}));

TEST_F(Hud, WithoutACurrentGunTheIconAndTheCounterAreHidden) {
  spawn({});
  frames(1, kDt);
  EXPECT_FALSE(ui->ammoText->enabled());
  EXPECT_FALSE(ui->gunImage->enabled());
  EXPECT_EQ(controller->status, GunController::GunControlStatus::none);
  EXPECT_TRUE(crosshair->crosshair.hide);
}

TEST_F(Hud, TheHitMarkerStaysFullForATenthAfterTheLastHitThenFadesAndTurnsRedOnAKill) {
  spawn({});
  EXPECT_EQ(ui->hitmarkerImage->color.a, 0) << "hidden at the start";
  ui->ShowHitmarker(false);
  frames(3, kDt);  // 0.06 s
  ui->ShowHitmarker(false);
  // Five frames are 0.1 s after the second hit but 0.16 s after the first, so a marker still at
  // full white shows that a new hit restarts the hold.
  frames(5, kDt);
  EXPECT_EQ(ui->hitmarkerImage->color, engine::colors::white) << "still full 0.1 s after the second hit";
  frames(2, kDt);
  EXPECT_LT(ui->hitmarkerImage->color.a, 1);
  frames(20, kDt);
  EXPECT_LT(ui->hitmarkerImage->color.a, 0.01f);
  ui->ShowHitmarker(true);
  frames(1, kDt);
  // The comparison includes alpha, so a kill must also bring the nearly invisible marker back to
  // full opacity.
  EXPECT_EQ(ui->hitmarkerImage->color, engine::colors::red);
}

struct ArmCase {
  float spread;
  float distance;
};

class CrosshairArms : public Hud, public ::testing::WithParamInterface<ArmCase> {};

// The part above the base of 12 comes out in whole pixels and is not exactly proportional: a
// spread of 0.01 adds 10, 0.1 adds 101 and 0.15 adds 152.
TEST_P(CrosshairArms, SitTwelvePixelsPlusTheScaledSpreadOut) {
  spawnHud();
  crosshair->SetCrosshair(GetParam().spread, false);
  // Three seconds pass before the arms are read, so the table describes where they come to rest
  // and not how they travel.
  runFor(3, kDt);
  const float d = GetParam().distance;
  EXPECT_NEAR(crosshair->crosshair.top->anchoredPosition.y, d, 0.01f);
  EXPECT_NEAR(crosshair->crosshair.bottom->anchoredPosition.y, -d, 0.01f);
  EXPECT_NEAR(crosshair->crosshair.left->anchoredPosition.x, d, 0.01f);
  EXPECT_NEAR(crosshair->crosshair.right->anchoredPosition.x, -d, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, CrosshairArms,
                         testing::Values(ArmCase{0.01f, 22}, ArmCase{0.1f, 113}, ArmCase{0, 12}, ArmCase{0.15f, 164}));

TEST_F(Hud, AimingFadesTheCrosshairOutInHalfASecondAndBackAsFast) {
  GunObject& g = gun("Gun");
  spawn({&g});
  runFor(0.6f, kDt);
  EXPECT_EQ(crosshair->crosshair.cursor->color.a, 1);
  holdAim(true);
  frames(13, kDt);  // the aim is seen in the first of them
  // One of the 13 frames notices the aim and 12 fade: 12 * 0.02 s / 0.5 s = 0.48 gone, 0.52 left.
  // The next 13 frames take the fade past its 25 steps to exactly 0.
  EXPECT_NEAR(crosshair->crosshair.cursor->color.a, 0.52f, 1e-3);
  frames(13, kDt);
  EXPECT_EQ(crosshair->crosshair.cursor->color.a, 0);
  EXPECT_EQ(crosshair->crosshair.topImg->color.a, 0);
  holdAim(false);
  frames(26, kDt);
  EXPECT_EQ(crosshair->crosshair.rightImg->color.a, 1);
}

}  // namespace
