// The UI half of the draw list: world-space canvases, then world labels, then screen-space canvases by
// sorting order, then the immediate-mode GUI; disabled canvases and inactive objects hide what is under
// them. Named icons drawn as shapes.
#include <algorithm>
#include <vector>

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/input/input.h"
#include "engine/input/on_screen_controls.h"
#include "engine/input/scripted_input.h"
#include "engine/render/world_label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"
#include "engine/ui/texture2d.h"
#include "engine/ui/ui_rect.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using engine::UiItem;
using engine::Vec2;
using gwtest::RenderTest;

class UiItemsTest : public RenderTest {
 protected:
  engine::SceneObject& canvas(const char* name, int sortingOrder) {
    auto& o = engine::SceneObject::create(name);
    o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  // An image of colour `c` at pixel rectangle (x, y, w, h) of its parent, y up from the bottom-left.
  engine::SceneObject& image(engine::SceneObject& parent, Color c, float x = 0, float y = 0, float w = 10,
                             float h = 10) {
    auto& o = engine::SceneObject::create("Image", &parent);
    auto& r = o.addComponent<engine::UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = {x, y};
    r.sizeDelta = {w, h};
    o.addComponent<engine::Image>().color = c;
    return o;
  }
  std::vector<Color> colours() {
    std::vector<Color> out;
    for (const UiItem& it : build().ui) out.push_back(it.color);
    return out;
  }
};

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(UiItemsTest, ScreenCanvasesDrawBySortingOrderOverTheWorldSpaceOnes) {
  image(canvas("Hud", 20), kRed);
  image(canvas("Controls", 10), kGreen);
  engine::SceneObject& bar = canvas("HealthBar", 0);
  bar.getComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
  bar.transform().setPosition({0, 0, 5});
  image(bar, kBlue);
  EXPECT_EQ(colours(), (std::vector<Color>{kBlue, kGreen, kRed}));

  // A world-space canvas is seen through the main camera only, and not from behind.
  bar.transform().setPosition({0, 0, -5});
  EXPECT_EQ(colours(), (std::vector<Color>{kGreen, kRed}));
  bar.transform().setPosition({0, 0, 5});
  camera->object().setTag("Untagged");
  EXPECT_EQ(colours(), (std::vector<Color>{kGreen, kRed}));
}

// An overlay panel with its own sorting order covers the canvases below that order, its own outer
// canvas's later children included, and is hit first by pointers.
TEST_F(UiItemsTest, ANestedCanvasThatSortsItselfDrawsInItsOwnTurn) {
  engine::SceneObject& hud = canvas("Hud", 20);
  engine::SceneObject& overlay = image(hud, kRed, 0, 0, 50, 50);
  auto& own = overlay.addComponent<engine::Canvas>();
  own.sortingOrder = 30;
  own.overrideSorting = true;
  image(hud, kBlue, 0, 0, 50, 50);
  image(canvas("Controls", 25), kGreen, 0, 0, 50, 50);
  EXPECT_EQ(colours(), (std::vector<Color>{kBlue, kGreen, kRed}));
  EXPECT_EQ(rt.service<engine::PointerRouter>().raycast({5, 5}), overlay.getComponent<engine::Image>());
  own.overrideSorting = false;
  EXPECT_EQ(colours(), (std::vector<Color>{kRed, kBlue, kGreen}));
}

TEST_F(UiItemsTest, DisabledCanvasesAndInactiveObjectsHideWhatIsUnderThem) {
  engine::SceneObject& root = canvas("Hud", 0);
  engine::SceneObject& panel = engine::SceneObject::create("Panel", &root);
  panel.addComponent<engine::Canvas>().setEnabled(false);
  image(panel, kRed);
  image(root, kGreen);
  image(root, kBlue).setActive(false);
  EXPECT_EQ(colours(), (std::vector<Color>{kGreen}));
  panel.getComponent<engine::Canvas>()->setEnabled(true);
  EXPECT_EQ(colours(), (std::vector<Color>{kRed, kGreen}));
}

TEST_F(UiItemsTest, ScreenRectanglesBecomeWindowPixelsFromTheTopLeft) {
  image(canvas("Hud", 0), kRed, 10, 20, 100, 50);
  const engine::DrawList& l = build();
  ASSERT_EQ(l.ui.size(), 1u);
  ASSERT_EQ(l.ui[0].kind, UiItem::Kind::Quad);
  const std::vector<Vec2> corners(l.uiPoints.begin() + l.ui[0].first, l.uiPoints.begin() + l.ui[0].first + 4);
  EXPECT_EQ(corners, (std::vector<Vec2>{{10, 700}, {110, 700}, {110, 650}, {10, 650}}));
}

TEST_F(UiItemsTest, AWidgetThatCannotBeUsedIsDrawnDarker) {
  engine::SceneObject& button = image(canvas("Menu", 0), {1, 1, 1, 1});
  button.addComponent<engine::Button>().interactable = false;
  image(button, {0.5f, 1, 1, 1});  // its label's backdrop
  EXPECT_EQ(colours(), (std::vector<Color>{{0.6f, 0.6f, 0.6f, 1}, {0.3f, 0.6f, 0.6f, 1}}));
  // Its label's text too.
  auto& label = engine::SceneObject::create("Label", &button);
  label.addComponent<engine::UiRect>();
  auto& text = label.addComponent<engine::Text>();
  text.text = "Level 2";
  text.color = {1, 1, 1, 1};
  const engine::DrawList& l = build();
  ASSERT_EQ(l.uiRuns.size(), 1u);
  EXPECT_EQ(l.uiRuns[0].color, (Color{0.6f, 0.6f, 0.6f, 1}));
}

// Draws a crosshair box and an ammo label, the box on a 1x1 texture.
struct Hud : engine::Component {
  GW_REFLECT(Hud);
  engine::Texture2D* backdrop = nullptr;
  void drawGui(engine::Gui& gui) override {
    engine::GuiStyle style;
    style.background = backdrop;
    gui.box({600, 300, 80, 40}, style);
    style.background = nullptr;
    gui.label({20, 680, 100, 30}, "30", style);
  }
};
GW_DEFINE_TYPE(Hud) {}

TEST_F(UiItemsTest, TheImmediateGuiDrawsOverTheCanvases) {
  engine::Texture2D backdrop;
  backdrop.setPixel(0, 0, kGreen);
  backdrop.apply();
  rt.service<engine::Gui>();
  image(canvas("Hud", 100), kRed);
  at("Gui", {}).addComponent<Hud>().backdrop = &backdrop;
  frames(1);
  const engine::DrawList& l = build();
  ASSERT_EQ(l.ui.size(), 3u);
  EXPECT_EQ(l.ui[0].color, kRed);
  EXPECT_EQ(l.ui[1].kind, UiItem::Kind::Rect);  // the box's backdrop, no text
  EXPECT_EQ(l.ui[1].color, kGreen);
  EXPECT_EQ(l.ui[1].a, (Vec2{600, 300}));
  EXPECT_EQ(l.ui[1].b, (Vec2{680, 340}));
  EXPECT_EQ(l.ui[2].kind, UiItem::Kind::Label);
  EXPECT_EQ(l.ui[2].text, "30");
  EXPECT_FALSE(l.ui[2].centred);
  EXPECT_EQ(l.ui[2].a, (Vec2{20, 680}));

  // An overlay panel covers the GUI as well.
  auto& overlay = image(*engine::findObject("Hud"), kBlue).addComponent<engine::Canvas>();
  overlay.overrideSorting = true;
  const engine::DrawList& over = build();
  ASSERT_EQ(over.ui.size(), 4u);
  EXPECT_EQ(over.ui[2].kind, UiItem::Kind::Label);
  EXPECT_EQ(over.ui[3].color, kBlue);
}

// GUI units are pixels on a screen of 1280x720 and scale with larger ones; so do their font sizes.
TEST_F(UiItemsTest, TheImmediateGuiScalesWithTheScreen) {
  rt.service<engine::Gui>();
  at("Gui", {}).addComponent<Hud>();
  engine::screen() = {2560, 1440};
  frames(1);
  const engine::DrawList& l = build();
  ASSERT_EQ(l.ui.size(), 1u);
  EXPECT_EQ(l.ui[0].a, (Vec2{40, 1360}));
  EXPECT_EQ(l.ui[0].b, (Vec2{200, 60}));
  EXPECT_EQ(l.ui[0].size, 28);
}

// A level button that is not open yet shows a lock (its shapes after the button's own); an open one
// does not.
TEST_F(UiItemsTest, AWidgetThatCannotBeUsedShowsItsDisabledIcon) {
  engine::SceneObject& button = image(canvas("Menu", 0), kBlue, 0, 0, 160, 120);
  auto& b = button.addComponent<engine::Button>();
  b.disabledIcon = "Icon/Lock";
  EXPECT_EQ(build().ui.size(), 1u);
  b.interactable = false;
  const engine::DrawList& l = build();
  ASSERT_GT(l.ui.size(), 5u);
  // All of the lock within the middle of the button's top edge.
  for (size_t i = 1; i < l.ui.size(); ++i) {
    const UiItem& it = l.ui[i];
    std::vector<Vec2> points;
    if (it.kind == UiItem::Kind::Rect) points = {it.a, it.b};
    if (it.kind == UiItem::Kind::Circle) points = {it.a};
    if (it.kind == UiItem::Kind::Quad || it.kind == UiItem::Kind::Polygon)
      points.assign(l.uiPoints.begin() + it.first, l.uiPoints.begin() + it.first + it.count);
    for (Vec2 p : points) {
      EXPECT_GT(p.x, 60);
      EXPECT_LT(p.x, 100);
      EXPECT_GT(p.y, 600);
      EXPECT_LT(p.y, 650);
    }
  }
}

// The points an item covers, in window pixels.
std::vector<Vec2> pointsOf(const engine::DrawList& l, const UiItem& it) {
  if (it.kind == UiItem::Kind::Rect) return {it.a, it.b};
  if (it.kind == UiItem::Kind::Circle) return {it.a - Vec2(it.b.x), it.a + Vec2(it.b.x)};
  return {l.uiPoints.begin() + it.first, l.uiPoints.begin() + it.first + it.count};
}

class GunIcon : public UiItemsTest, public ::testing::WithParamInterface<const char*> {};

// A modular gun's HUD icon is a drawn gun, not a plain panel: several shapes that stay inside the
// widget and reach well across its width.
TEST_P(GunIcon, DrawsAGunAcrossItsWideBox) {
  engine::SceneObject& icon = image(canvas("PlayerUI", 0), kBlue, 100, 100, 140, 44);
  icon.getComponent<engine::Image>()->sprite = GetParam();
  const engine::DrawList& l = build();
  ASSERT_GT(l.ui.size(), 3u);
  float left = 1e9f, right = -1e9f;
  for (const UiItem& it : l.ui) {
    for (Vec2 p : pointsOf(l, it)) {
      EXPECT_GE(p.x, 100 - 0.01f);
      EXPECT_LE(p.x, 240 + 0.01f);
      EXPECT_GE(p.y, 720 - 144 - 0.01f);
      EXPECT_LE(p.y, 720 - 100 + 0.01f);
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
  }
  EXPECT_GT(right - left, 0.4f * 140) << "a gun reaches across the icon's box";
}

INSTANTIATE_TEST_SUITE_P(ModularGuns, GunIcon,
                         ::testing::Values("Icon/M_Pistol", "Icon/M_Rifle", "Icon/M_Shotgun", "Icon/M_Minigun",
                                           "Icon/M_Bow", "Icon/M_GrenadeLauncher"));

struct Labels : engine::WorldLabelSource {
  std::vector<engine::WorldLabel> labels;
  void worldLabels(std::vector<engine::WorldLabel>& out) const override {
    out.insert(out.end(), labels.begin(), labels.end());
  }
};

TEST_F(UiItemsTest, WorldLabelsShrinkWithDistanceAndAreLeftOutBehindTheCamera) {
  Labels source;
  source.labels = {
      {{0, 0, 5}, "near", kRed}, {{0, 0, 21}, "mid", kRed}, {{0, 0, 84}, "far", kRed}, {{0, 0, -5}, "behind", kRed}};
  auto& render = rt.service<engine::RenderWorld>();
  render.addLabels(source);
  std::vector<const UiItem*> items;
  for (const UiItem& it : build().ui) items.push_back(&it);
  ASSERT_EQ(items.size(), 3u);
  const float sizes[] = {40, 20, 16};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->kind, UiItem::Kind::Label);
    EXPECT_TRUE(items[i]->centred);
    EXPECT_EQ(items[i]->a, (Vec2{640, 360}));  // straight ahead: the middle of the window
    EXPECT_FLOAT_EQ(items[i]->size, sizes[i]);
  }
  camera->object().setTag("Untagged");
  EXPECT_TRUE(build().ui.empty());
  camera->object().setTag("MainCamera");
  render.removeLabels(source);
  EXPECT_TRUE(build().ui.empty());
}

// A damage number floats over the health bars and under the HUD: a button (pause) over it stays readable.
TEST_F(UiItemsTest, WorldLabelsDrawOverWorldCanvasesAndUnderTheScreensOnes) {
  const Color white{1, 1, 1, 1};
  image(canvas("Hud", 20), kRed);
  engine::SceneObject& bar = canvas("HealthBar", 0);
  bar.getComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
  bar.transform().setPosition({0, 0, 5});
  image(bar, kBlue);
  Labels source;
  source.labels = {{{0, 0, 5}, "25", white}};
  auto& render = rt.service<engine::RenderWorld>();
  render.addLabels(source);
  EXPECT_EQ(colours(), (std::vector<Color>{kBlue, white, kRed}));
  render.removeLabels(source);
}

// Touch controls that follow use are drawn only once a finger has touched the screen; another widget
// under their host (a car's Get out button) is drawn all along.
TEST_F(UiItemsTest, TouchControlsAreDrawnOnlyAfterATouch) {
  auto& input = rt.service<engine::Input>();
  auto& fingers = input.emplaceSource<engine::ScriptedInput>();
  input.setTouchControlsFollowUse(true);
  auto& host = canvas("InputHost", 0);
  host.addComponent<engine::OnScreenControls>();
  image(host, kRed).addComponent<engine::OnScreenControl>();
  image(host, kRed, 100);
  rt.frame(0.02f);
  EXPECT_EQ(build().ui.size(), 1u);
  fingers.setTouch(0, {500, 500});
  rt.frame(0.02f);
  EXPECT_EQ(build().ui.size(), 2u);
}

}  // namespace
