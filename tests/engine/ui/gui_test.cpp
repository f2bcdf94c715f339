// The immediate-mode GUI: draw commands recorded per frame, screen size, textures made in code.
#include "engine/ui/gui.h"

#include "engine/core/builder.h"
#include "engine/ui/texture2d.h"
#include "ui_fixture.h"

namespace {

// Draws an ammo counter at the bottom-left and a crosshair box, as the weapons do.
struct Hud : engine::Component {
  GW_REFLECT(Hud);
  int ammo = 30;
  engine::GuiStyle style;
  void drawGui(engine::Gui& gui) override {
    const float h = static_cast<float>(gui.screenHeight());
    gui.label({20, h - 40, 100, 50}, std::to_string(ammo), style);
    gui.box({gui.screenWidth() / 2.0f - 1, h / 2 - 10, 2, 8}, style);
  }
};
GW_DEFINE_TYPE(Hud) {}

using GuiTest = gwtest::UiTest;

TEST_F(GuiTest, CommandsAreRecordedEachFrameByTheGuiHooks) {
  auto& gui = rt.service<engine::Gui>();
  engine::Texture2D tex;
  auto& hud = engine::SceneObject::create("Crosshair").addComponent<Hud>();
  hud.style.fontSize = 20;
  hud.style.background = &tex;
  rt.frame(0.02f);
  ASSERT_EQ(gui.commands().size(), 2u);
  const engine::GuiCommand& label = gui.commands()[0];
  EXPECT_EQ(label.kind, engine::GuiCommand::Kind::Label);
  EXPECT_EQ(label.rect, (engine::Rect{20, 680, 100, 50}));
  EXPECT_EQ(label.text, "30");
  EXPECT_EQ(label.style.fontSize, 20);
  EXPECT_EQ(gui.commands()[1].kind, engine::GuiCommand::Kind::Box);
  EXPECT_EQ(gui.commands()[1].rect, (engine::Rect{639, 350, 2, 8}));
  EXPECT_EQ(gui.commands()[1].style.background, &tex);

  hud.ammo = 29;
  rt.frame(0.02f);
  ASSERT_EQ(gui.commands().size(), 2u);  // cleared, then drawn again
  EXPECT_EQ(gui.commands()[0].text, "29");

  hud.setEnabled(false);
  rt.frame(0.02f);
  EXPECT_TRUE(gui.commands().empty());
}

// The GUI's units scale with the screen as the HUD's canvases do: 1280x720 is the reference.
TEST_F(GuiTest, ScreenSizeIsTheScreenInGuiUnits) {
  auto& gui = rt.service<engine::Gui>();
  const struct {
    engine::Screen screen;
    float scale;
    int width, height;
  } cases[] = {
      {{1280, 720}, 1, 1280, 720},
      {{1920, 1080}, 1.5f, 1280, 720},
      {{3840, 2160}, 3, 1280, 720},
      {{800, 600}, 0.7217f, 1109, 831},  // 4:3 is wider in units than 16:9 is tall
  };
  for (const auto& c : cases) {
    engine::screen() = c.screen;
    EXPECT_NEAR(engine::Gui::scale(), c.scale, 1e-3f) << c.screen.width;
    EXPECT_EQ(gui.screenWidth(), c.width) << c.screen.width;
    EXPECT_EQ(gui.screenHeight(), c.height) << c.screen.width;
  }
  engine::screen() = {};
}

TEST(Texture2D, PixelsShowAfterApply) {
  engine::Texture2D tex;  // 1x1
  const engine::Color red{1, 0, 0, 0.5f};
  tex.setPixel(0, 0, red);
  tex.setPixel(3, 3, engine::colors::black);  // outside: ignored
  EXPECT_EQ(tex.getPixel(0, 0), red);
  EXPECT_EQ(tex.appliedPixels()[0], engine::colors::white);
  tex.apply();
  EXPECT_EQ(tex.appliedPixels()[0], red);
  EXPECT_EQ(tex.revision(), 1u);

  engine::Texture2D big(4, 2);
  big.setPixel(3, 1, red);
  big.apply();
  ASSERT_EQ(big.appliedPixels().size(), 8u);
  EXPECT_EQ(big.appliedPixels()[7], red);
  EXPECT_EQ(big.getPixel(4, 0), engine::colors::clear);
}

}  // namespace
