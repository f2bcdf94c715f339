// Toggles, sliders, rectangles, rich text, canvas groups and template copies of widgets.
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;
using gwtest::UiTest;

// Checks toggles, sliders, rectangle layout and rich text, mostly through tables of cases that one
// parameterised test body runs row by row. The toggle and slider tests set a starting value
// silently, attach a listener that records into a vector, and then compare both the final value
// and the recorded calls. The layout tests work out screen rectangles from anchors, pivot and
// offsets on a 1280 by 720 screen. The last test copies a configured panel and reads the values
// back from the copy.
struct ToggleCase {
  const char* name;
  bool initial;
  std::vector<bool> sets;           // setIsOn calls, one per frame
  std::vector<bool> notifications;  // values passed to onValueChanged
};

class ToggleNotifications : public UiTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleNotifications, ComeOnlyOnAnActualChange) {
  const ToggleCase& c = GetParam();
  auto& toggle = engine::SceneObject::create("Sound").addComponent<engine::Toggle>();
  // Set silently and before the listener is attached, so seen holds nothing but the results of the
  // setIsOn calls below.
  toggle.setIsOnWithoutNotify(c.initial);
  std::vector<bool> seen;
  toggle.onValueChanged.add([&](bool on) { seen.push_back(on); });
  for (bool on : c.sets) {
    toggle.setIsOn(on);
    rt.frame(0.02f);
  }
  EXPECT_EQ(seen, c.notifications);
  // The last value set wins. A case with no sets falls back to the initial value, because back()
  // on an empty vector is undefined.
  EXPECT_EQ(toggle.isOn(), c.sets.empty() ? c.initial : c.sets.back());
}

// In BackAndForthWithRepeats the toggle starts off: false changes nothing, true notifies, the
// second true is a repeat, and false notifies again, which leaves {true, false}.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ToggleNotifications,
    ::testing::Values(ToggleCase{"SameValueEveryFrame", true, {true, true, true}, {}},
                      ToggleCase{"OneChangeThenRepeats", true, {false, false, false}, {false}},
                      ToggleCase{"EachFlip", false, {true, false, true}, {true, false, true}},
                      ToggleCase{"BackAndForthWithRepeats", false, {false, true, true, false}, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, AClickFlipsAToggleAndItsCheckMark) {
  auto& root = canvas("Canvas");
  auto& box = widget(root, "Toggle", 0, 0, 50, 50);
  auto& toggle = box.addComponent<engine::Toggle>();
  auto& check = *widget(box, "Checkmark", 10, 10, 30, 30).getComponent<engine::Image>();
  // Linked before the silent set, so the next check shows that the check mark follows the state
  // even when no listener is told.
  toggle.graphic = &check;
  toggle.setIsOnWithoutNotify(false);
  EXPECT_FALSE(check.enabled());
  int changes = 0;
  toggle.onValueChanged.add([&](bool) { ++changes; });
  // The point lies inside both the box and the check mark's square from 10 to 40, and the click
  // must still flip the toggle exactly once.
  click({25, 25});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  EXPECT_EQ(changes, 1);
}

// The slider starts at min, set is the value asked for, and value is what must be read back. The
// listener is expected to hear only a change from min.
struct SliderCase {
  const char* name;
  float min, max;
  bool whole;
  float set;
  float value;
  bool notified;
};

class SliderValues : public UiTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValues, AreClampedToTheRange) {
  const SliderCase& c = GetParam();
  auto& slider = engine::SceneObject::create("Health").addComponent<engine::Slider>();
  slider.minValue = c.min;
  slider.maxValue = c.max;
  slider.wholeNumbers = c.whole;
  // Starting at min without a notification means that a request clamped back to min counts as no
  // change.
  slider.setValueWithoutNotify(c.min);
  std::vector<float> seen;
  slider.onValueChanged.add([&](float v) { seen.push_back(v); });
  slider.setValue(c.set);
  EXPECT_FLOAT_EQ(slider.value(), c.value);
  if (c.notified) {
    // The listener gets the value after clamping and rounding, not the one asked for: setting 130
    // on a range of 0 to 100 reports 100, once.
    EXPECT_EQ(seen, std::vector<float>{c.value});
  } else {
    EXPECT_TRUE(seen.empty());
  }
}

// With whole numbers 3.6 becomes 4, and 12.7 ends at the maximum of 10. A request of -50 on a
// range from -10 clamps to -10, where the slider already is, so it stays silent.
INSTANTIATE_TEST_SUITE_P(Values, SliderValues,
                         ::testing::Values(SliderCase{"Inside", 0, 100, false, 42.5f, 42.5f, true},
                                           SliderCase{"AboveMax", 0, 100, false, 130, 100, true},
                                           SliderCase{"BelowMin", 0, 100, false, -5, 0,
                                                      false},  // already at 0: no change
                                           SliderCase{"BelowANegativeMin", -10, 10, false, -50, -10, false},
                                           SliderCase{"WholeNumbersRound", 0, 10, true, 3.6f, 4, true},
                                           SliderCase{"WholeNumbersClampFirst", 0, 10, true, 12.7f, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ASliderReadsClampedAfterItsRangeShrinksAndMovesItsFill) {
  auto& root = canvas("Canvas");
  auto& bar = widget(root, "Slider", 100, 100, 200, 20);
  // The fill has no size of its own, so its width comes from its anchors alone; the slider moves
  // anchorMax.x to the filled fraction.
  auto* fill = widget(bar, "Fill", 0, 0, 0, 0).getComponent<engine::UiRect>();
  auto& slider = bar.addComponent<engine::Slider>();
  slider.fillRect = fill;
  slider.maxValue = 100;
  slider.setValue(80);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.8f);
  // Only the range is changed here, with no new setValue, so the 80 set earlier has to be clamped
  // when it is read.
  slider.maxValue = 50;
  EXPECT_FLOAT_EQ(slider.value(), 50);
  // Pressing a quarter of the way along sets a quarter of the range.
  slider.maxValue = 100;
  // The bar spans x from 100 to 300, so the press at 150 is 50 / 200 = 0.25 of the way along,
  // which is 25 on a range of 0 to 100.
  click({150, 110});
  EXPECT_FLOAT_EQ(slider.value(), 25);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
}

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  engine::Rect expected;  // inside a parent at (100, 50, 400, 200)
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<RectCase> {};

// The size is the parent's size times the anchor span, plus sizeDelta. The pivot point then sits
// at the matching point between the anchors, moved by anchoredPosition. For TopRightCorner the
// anchor is (500, 250), the pivot lands on (495, 245), and taking off the 50 by 30 size gives
// (445, 215).
TEST_P(RectLayout, PlacesTheRectangleInItsParent) {
  const RectCase& c = GetParam();
  auto& root = canvas("Canvas");
  auto& parent = widget(root, "Panel", 100, 50, 400, 200);
  auto& child = engine::SceneObject::create("Child", &parent);
  auto& r = child.addComponent<engine::UiRect>();
  r.anchorMin = c.anchorMin;
  r.anchorMax = c.anchorMax;
  r.pivot = c.pivot;
  r.anchoredPosition = c.anchoredPosition;
  r.sizeDelta = c.sizeDelta;
  EXPECT_EQ(r.screenRect(), c.expected);
}

// In StretchedWithMargins a sizeDelta of (-20, -10) shrinks 400 by 200 to 380 by 190. The centred
// pivot splits the loss evenly, so the left edge moves in by 10 and the bottom by 5.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        RectCase{"CentredPoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 140, 40, 20}},
        RectCase{"OffsetFromCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {40, 20}, {290, 120, 40, 20}},
        RectCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 30}, {445, 215, 50, 30}},
        RectCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        RectCase{"StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
        RectCase{"HorizontalBand", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {0, 30}, {100, 160, 400, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, SettingOneOffsetCornerKeepsTheOther) {
  auto& root = canvas("Canvas");
  auto& r = *widget(root, "Ammo", 0, 0, 0, 0).getComponent<engine::UiRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  // On a stretched rectangle with a centred pivot this is a margin of 10 on each side: offsetMin
  // (10, 10) and offsetMax (-10, -10).
  r.sizeDelta = {-20, -20};
  r.anchoredPosition = {0, 0};
  // Moving one corner changes both the size and the pivot's position, so anchoredPosition and
  // sizeDelta must change together for the other corner to stay put.
  r.setOffsetMax({-30, -40});
  EXPECT_EQ(r.offsetMax(), Vec2(-30, -40));
  EXPECT_EQ(r.offsetMin(), Vec2(10, 10));
  r.setOffsetMin({0, 5});
  EXPECT_EQ(r.offsetMin(), Vec2(0, 5));
  EXPECT_EQ(r.offsetMax(), Vec2(-30, -40));
  // The corners are (0, 5) and (1280 - 30, 720 - 40) = (1250, 680), which makes the size 1250 by
  // 675.
  EXPECT_EQ(r.screenRect(), (engine::Rect{0, 5, 1250, 675}));
}

TEST_F(UiTest, AReferenceResolutionScalesTheUiAndLocalScaleScalesAboutThePivot) {
  auto& root = canvas("Hud Canvas");
  auto& c = *root.getComponent<engine::Canvas>();
  c.referenceResolution = {640, 360};  // the screen is twice that
  auto& button = widget(root, "Button", 10, 10, 100, 50);
  EXPECT_EQ(button.getComponent<engine::UiRect>()->screenRect(), (engine::Rect{20, 20, 200, 100}));
  button.getComponent<engine::UiRect>()->pivot = {0.5f, 0.5f};
  // With the pivot in the middle, (60, 35) keeps the rectangle where it was, since that is the
  // centre of a 100 by 50 box at (10, 10). Any change below therefore comes from the local scale.
  button.getComponent<engine::UiRect>()->anchoredPosition = {60, 35};
  button.transform().setLocalScale({1.5f, 1.5f, 1});
  // The centre is at (120, 70) on screen. Scaling 200 by 100 by 1.5 gives 300 by 150 around it, so
  // the corner is (120 - 150, 70 - 75).
  EXPECT_EQ(button.getComponent<engine::UiRect>()->screenRect(), (engine::Rect{-30, -5, 300, 150}));
}

struct RichCase {
  const char* name;
  const char* text;
  std::vector<engine::TextRun> runs;
};

const engine::Color kBase{1, 1, 1, 1};
// The defaults match the base colour and size that the test passes to parseRichText, so a table
// row spells out only what its tags change.
engine::TextRun run(const char* text, engine::Color c = kBase, int size = 14, bool bold = false, bool italic = false) {
  return {text, c, size, bold, italic};
}

class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, SplitsIntoStyledRuns) {
  const RichCase& c = GetParam();
  EXPECT_EQ(engine::parseRichText(c.text, kBase, 14), c.runs);
}

// A tag that can't be applied stays in the text as written and does not split the run. In
// MismatchedCloseIsText the bold opened earlier still covers the stray closing tag. The alpha 80
// is hexadecimal, hence 128 / 255, and empty text gives no runs at all.
INSTANTIATE_TEST_SUITE_P(
    Texts, RichText,
    ::testing::Values(RichCase{"Plain", "[E]Open", {run("[E]Open")}},
                      RichCase{"Bold", "a<b>b</b>c", {run("a"), run("b", kBase, 14, true), run("c")}},
                      RichCase{"NamedColour", "<color=red>Locked</color>", {run("Locked", {1, 0, 0, 1})}},
                      RichCase{
                          "HexColourWithAlpha", "<color=#00FF0080>ok</color>", {run("ok", {0, 1, 0, 128 / 255.0f})}},
                      RichCase{"NestedSizeAndItalic",
                               "<size=20><i>x</i>y</size>",
                               {run("x", kBase, 20, false, true), run("y", kBase, 20)}},
                      RichCase{"UnknownTagIsText", "<u>x</u>", {run("<u>x</u>")}},
                      RichCase{"MismatchedCloseIsText", "<b>x</i>", {run("x</i>", kBase, 14, true)}},
                      RichCase{"BadColourIsText", "<color=nope>x", {run("<color=nope>x")}},
                      RichCase{"UnclosedAngle", "a < b", {run("a < b")}}, RichCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, TextRunsCarryTheCanvasGroupAlphaAndPlainTextDropsTags) {
  auto& root = canvas("Inspect Canvas");
  root.addComponent<engine::CanvasGroup>().alpha = 0.5f;
  auto& label = engine::SceneObject::create("E Click", &root).addComponent<engine::Text>();
  label.text = "<b>[E]</b> Pick up";
  EXPECT_EQ(label.plainText(), "[E] Pick up");
  // The group sits on the canvas, the label's parent, so its alpha of 0.5 must reach the run's
  // colour through the hierarchy.
  EXPECT_FLOAT_EQ(label.runs()[0].color.a, 0.5f);
  // With rich text off the tags are ordinary characters, so plainText() must return them too.
  label.richText = false;
  EXPECT_EQ(label.plainText(), "<b>[E]</b> Pick up");
}

}  // namespace

namespace {

// Template copies go through reflection: every configured value of the widgets must survive a copy.
TEST_F(UiTest, TemplateCopiesKeepTheWidgetsConfiguration) {
  auto& root = canvas("Hud Canvas");
  auto& src = widget(root, "Panel", 5, 6, 70, 80);
  auto& image = *src.getComponent<engine::Image>();
  image.type = engine::ImageType::Filled;
  image.fillAmount = 0.3f;
  image.sprite = "health";
  image.raycastTarget = false;
  auto& slider = src.addComponent<engine::Slider>();
  slider.maxValue = 200;
  slider.wholeNumbers = true;
  slider.setValueWithoutNotify(150);
  auto& toggle = src.addComponent<engine::Toggle>();
  toggle.setIsOnWithoutNotify(false);
  toggle.interactable = false;
  auto& label = engine::SceneObject::create("Label", &src).addComponent<engine::Text>();
  label.text = "Ammo";
  label.fontSize = 22;
  label.alignment = engine::TextAlignment::MiddleCenter;
  // The slider on the panel now points at a component of the panel's own child, which a copy can't
  // simply share with the source.
  slider.fillRect = label.object().addComponent<engine::UiRect>();  // a reference inside the copy

  // Placed under the same canvas as the source, so the copy's screen rectangle can be compared
  // with the source's numbers directly.
  auto& copy = engine::instantiate(src, &root);
  const auto& ci = *copy.getComponent<engine::Image>();
  EXPECT_EQ(ci.type, engine::ImageType::Filled);
  EXPECT_FLOAT_EQ(ci.fillAmount, 0.3f);
  EXPECT_EQ(ci.sprite, "health");
  EXPECT_FALSE(ci.raycastTarget);
  const auto& cs = *copy.getComponent<engine::Slider>();
  // Reading clamps to the range the copy holds, so this relies on maxValue being copied along with
  // the value.
  EXPECT_FLOAT_EQ(cs.value(), 150);
  EXPECT_TRUE(cs.wholeNumbers);
  // The reference must lead to the copy's own child. If it still pointed at the source's label,
  // moving the copied slider would resize the original's fill.
  EXPECT_EQ(cs.fillRect.get(), copy.child(0)->getComponent<engine::UiRect>());
  EXPECT_FALSE(copy.getComponent<engine::Toggle>()->isOn());
  EXPECT_FALSE(copy.getComponent<engine::Toggle>()->interactable);
  const auto& ct = *copy.child(0)->getComponent<engine::Text>();
  EXPECT_EQ(ct.text, "Ammo");
  EXPECT_EQ(ct.fontSize, 22);
  EXPECT_EQ(ct.alignment, engine::TextAlignment::MiddleCenter);
  EXPECT_EQ(copy.getComponent<engine::UiRect>()->screenRect(), (engine::Rect{5, 6, 70, 80}));
}

}  // namespace
