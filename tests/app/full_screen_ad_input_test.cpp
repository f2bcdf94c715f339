// The desktop's simulated full-screen ad takes the input while it shows, and the click that closes it
// never reaches what lies under it.
#include "app/full_screen_ad_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "desktop/ui_drawer.h"
#include "engine/fx/screen.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/packages/ad_service.h"
#include "support/engine_test.h"

namespace {

// Puts the ad's input filter between a scripted player and the engine's Input, so a test sets raw
// input on player and reads what the game gets from the service.
class FullScreenAdInputTest : public gwtest::EngineTest {
 protected:
  FullScreenAdInputTest() {
    // The member initializer of saved has already run here, so it holds the size from before the
    // test.
    engine::screen() = {1280, 720};
    engine::adSettings() = {};
    engine::adSettings().simulateFullScreen = true;
    engine::adSettings().adSeconds = 1;
    auto inner = std::make_unique<engine::ScriptedInput>();
    // The raw pointer is taken before the move. The installed source owns the object from then on,
    // so player is good only while that source stays in place.
    player = inner.get();
    rt.service<engine::Input>().setSource(std::make_unique<app::FullScreenAdInput>(std::move(inner)));
  }
  ~FullScreenAdInputTest() override {
    engine::adSettings() = {};
    engine::screen() = saved;
  }

  // Presses and does not release: the button stays down after the frame, and the caller must let
  // it go before another click counts as a new press.
  void click(engine::Vec2 at) {
    player->setMousePosition(at);
    player->setMouseButton(0, true);
    frames(1);
  }
  bool gameSeesThePress() { return rt.service<engine::Input>().mouseButton(0); }

  engine::Screen saved = engine::screen();
  engine::ScriptedInput* player = nullptr;
  engine::AdService& ads = rt.service<engine::AdService>();
  // Worked out for the same 1280 by 720 that the constructor sets; change both together or the
  // clicks miss the button.
  const engine::Vec2 close = desktop::adCloseButton(1280, 720).center();
};

TEST_F(FullScreenAdInputTest, TheAdTakesTheInputAndItsCloseClickNeverReachesTheGame) {
  engine::InterstitialAd ad(ads, "unit");
  ad.load(engine::AdRequestBuilder().build());
  ad.show();
  ASSERT_TRUE(ads.fullScreen().showing);
  // W stays down to the end of the test, so its return further on comes from the ad closing and
  // not from a new key press.
  player->setKey(engine::KeyCode::W, true);
  click(close);
  EXPECT_FALSE(rt.service<engine::Input>().key(engine::KeyCode::W));
  EXPECT_FALSE(gameSeesThePress());
  EXPECT_TRUE(ads.fullScreen().showing) << "no close button before the countdown ends";
  player->setMouseButton(0, false);
  // At 60 frames a second, 65 frames are about 1.08 s, just past the one second of adSeconds.
  frames(65);
  ASSERT_EQ(ads.fullScreen().secondsLeft, 0);

  click(close);
  EXPECT_FALSE(ads.fullScreen().showing);
  EXPECT_FALSE(gameSeesThePress());
  // The mouse button is still down through these frames, so the key must pass while the press does
  // not.
  frames(5);
  EXPECT_TRUE(rt.service<engine::Input>().key(engine::KeyCode::W)) << "the rest of the input is back";
  EXPECT_FALSE(gameSeesThePress()) << "the closing press is held back until it is let go";
  // One frame with the button up ends the hold; the same click at the same place then reaches the
  // game.
  player->setMouseButton(0, false);
  frames(1);
  click(close);
  EXPECT_TRUE(gameSeesThePress());
}

}  // namespace
