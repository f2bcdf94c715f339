// Pointer routing: the top-most widget under the pointer, handlers up the hierarchy, clicks only on
// interactable buttons, pointer up to the widget that took the pointer.
#include "engine/ui/pointer.h"

#include <string>
#include <vector>

#include "engine/core/builder.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_router.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;

std::vector<std::string> log;

// A HUD button that reacts to the pointer going down and up on it (like the scope button).
struct PressRecorder : engine::Component, engine::PointerHandler {
  GW_REFLECT(PressRecorder);
  void pointerDown(const engine::PointerEvent&) override { log.push_back(name() + ".down"); }
  void pointerUp(const engine::PointerEvent&) override { log.push_back(name() + ".up"); }
};
GW_DEFINE_TYPE(PressRecorder) {}

// A level selector whose method a button calls by name with a constant argument.
struct LevelSelect : engine::Component {
  GW_REFLECT(LevelSelect);
  void Select(std::string level) { log.push_back("Select " + level); }
};
GW_DEFINE_TYPE(LevelSelect) { t.method("Select", &LevelSelect::Select); }

// Two overlapping buttons (Back drawn first, Front over it) on a canvas, and a popup canvas sorted
// above it that overlaps Front.
class PointerRouting : public gwtest::UiTest {
 protected:
  PointerRouting() {
    log.clear();
    auto& hud = canvas("Hud Canvas");
    back = &button(hud, "Back", 100, 100, 200, 100);
    front = &button(hud, "Front", 200, 100, 200, 100);
    auto& popup = canvas("Popup", 1);
    popupButton = &button(popup, "Popup", 350, 100, 200, 100);
  }
  engine::Button& button(engine::SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    auto& b = widget(parent, name, x, y, w, h).addComponent<engine::Button>();
    b.onClick.add([name] { log.push_back(name + ".click"); });
    return b;
  }
  engine::Button* back = nullptr;
  engine::Button* front = nullptr;
  engine::Button* popupButton = nullptr;
};

struct ClickCase {
  const char* name;
  Vec2 at;
  const char* setup;  // "", "front off", "front hidden", "hud group locked", "popup group passes"
  std::vector<std::string> clicks;
};

class Clicks : public PointerRouting, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, GoToTheTopMostWidgetAndOnlyIfItIsInteractable) {
  const ClickCase& c = GetParam();
  const std::string setup = c.setup;
  if (setup == "front off") front->interactable = false;
  if (setup == "front hidden") front->object().setActive(false);
  if (setup == "hud group locked") back->object().parent()->addComponent<engine::CanvasGroup>().interactable = false;
  if (setup == "popup group passes")
    popupButton->object().parent()->addComponent<engine::CanvasGroup>().blocksRaycasts = false;
  click(c.at);
  EXPECT_EQ(log, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clicks,
    ::testing::Values(ClickCase{"OnlyBack", {150, 150}, "", {"Back.click"}},
                      ClickCase{"OverlapGoesToTheLaterSibling", {250, 150}, "", {"Front.click"}},
                      ClickCase{"HigherSortingOrderWins", {375, 150}, "", {"Popup.click"}},
                      ClickCase{"Nothing", {50, 50}, "", {}},
                      ClickCase{"NonInteractableSwallowsTheClick", {250, 150}, "front off", {}},
                      ClickCase{"HiddenWidgetLetsTheOneBelowTakeIt", {250, 150}, "front hidden", {"Back.click"}},
                      ClickCase{"LockedGroupBlocksClicks", {150, 150}, "hud group locked", {}},
                      ClickCase{"GroupThatPassesRaycasts", {375, 150}, "popup group passes", {"Front.click"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRouting, ReleasingAwayFromTheButtonIsNoClick) {
  click({150, 150}, {700, 600});
  EXPECT_TRUE(log.empty());
  click({150, 150}, {260, 150});  // released over another button
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerRouting, DownAndUpGoToTheHandlerAboveTheHitWidgetWhereverThePointerIsReleased) {
  widget(back->object(), "ScopeIcon", 0, 0, 20, 20);  // a child graphic of the Back button takes the hit
  back->object().addComponent<PressRecorder>();
  pointer->setMousePosition({105, 105});
  pointer->setMouseButton(0, true);
  rt.frame(0.02f);
  EXPECT_EQ(log, std::vector<std::string>{"Back.down"});
  rt.frame(0.02f);  // still held: nothing new
  pointer->setMousePosition({900, 500});
  pointer->setMouseButton(0, false);
  rt.frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"Back.down", "Back.up"}));
}

TEST_F(PointerRouting, AClickCallsTheSceneBoundMethodByName) {
  auto& menu = engine::SceneObject::create("Menu").addComponent<LevelSelect>();
  back->onClick.calls.push_back({&menu, nullptr, "Select", engine::Arg("Level1"), false});
  click({150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"Select Level1", "Back.click"}));
}

TEST_F(PointerRouting, TouchesAreSeparatePointers) {
  back->object().addComponent<PressRecorder>();
  popupButton->object().addComponent<PressRecorder>();
  pointer->setTouch(1, {150, 150});
  rt.frame(0.02f);
  pointer->setTouch(2, {500, 150});
  rt.frame(0.02f);
  pointer->endTouch(1);
  rt.frame(0.02f);
  pointer->endTouch(2);
  rt.frame(0.02f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"Back.down", "Popup.down", "Back.up", "Back.click", "Popup.up", "Popup.click"}));
}

TEST_F(PointerRouting, RaycastIgnoresWorldSpaceAndDisabledCanvases) {
  auto& bar = canvas("HealthBar");
  bar.getComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
  widget(bar, "Fill", 0, 0, 2000, 2000);
  auto& router = rt.service<engine::PointerRouter>();
  EXPECT_EQ(router.raycast({150, 150}), back->object().getComponent<engine::Graphic>());
  back->object().parent()->getComponent<engine::Canvas>()->setEnabled(false);
  EXPECT_EQ(router.raycast({150, 150}), nullptr);
}

}  // namespace
