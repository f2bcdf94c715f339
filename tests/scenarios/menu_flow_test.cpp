// The shipped scene flow, headless: the splash opens the title screen, Play opens the main menu, whose
// level buttons follow the level reached, and a level button loads its level behind the loading screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/economy/reward_pannel.h"
#include "game/economy/reward_pannel_testing.h"
#include "game/game_types.h"
#include "game/level/pause_menu.h"
#include "scenarios/tap.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Drives the menus and the HUD with scripted pointer taps, then checks the active scene, which
// buttons are interactable and which panels are shown. The fixture only prepares a clean state:
// each test loads its own starting scene, after writing any levelReached value it needs. Objects
// belong to the loaded scene, so they are looked up again after a scene change instead of being
// kept across it.
constexpr float kDt = 1.0f / 60.0f;

class MenuFlow : public gwtest::EngineTest {
 protected:
  // Statics and stored preferences can outlast a single test, so both are cleared before any scene
  // loads. No scene is loaded here, which leaves a test free to set preferences first.
  MenuFlow() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir("menu_flow"));
    engine::preferences().deleteAll();
    pointer = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  }

  void click(const SceneObject& o) { gwtest::tap(rt, *pointer, o, kDt); }

  const std::string& scene() { return rt.service<engine::SceneManager>().activeSceneName(); }
  // A child of a root object, by name.
  SceneObject& at(const char* root, const char* child) {
    SceneObject* r = engine::findObject(root);
    SceneObject* c = r ? r->findChild(child) : nullptr;
    if (!c) ADD_FAILURE() << root << "/" << child << " is missing";
    return c ? *c : *r;
  }
  // The level buttons sit under the third child of Canvas, so this works only while the main menu
  // is the active scene and keeps that child order.
  SceneObject& levelButton(const char* name) { return *engine::findObject("Canvas")->child(2)->findChild(name); }
  static bool usable(const SceneObject& o) { return o.getComponent<engine::Button>()->interactable; }

  engine::ScriptedInput* pointer = nullptr;
};

TEST_F(MenuFlow, SplashTitleMenuAndLevel) {
  ASSERT_TRUE(rt.service<engine::SceneManager>().loadScene("Startup"));
  // Brackets the splash at about six seconds: still showing after 5.9 s, and replaced by the title
  // screen by 6.1 s.
  runFor(5.9f, kDt);
  EXPECT_EQ(scene(), "Startup");
  runFor(0.2f, kDt);
  ASSERT_EQ(scene(), "Main");

  click(at("TitleCanvas", "Play"));
  ASSERT_EQ(scene(), "MainMenuCurrent");
  SceneObject* canvas = engine::findObject("Canvas");
  ASSERT_NE(canvas, nullptr);
  // The checks below reach panels by index, so a changed child count stops the test here, before
  // an index can pick the wrong panel.
  ASSERT_EQ(canvas->childCount(), 15u);
  frames(1, kDt);  // the buttons are locked on the menu's first frame
  EXPECT_TRUE(usable(levelButton("Level1Button")));
  EXPECT_FALSE(usable(levelButton("Level2Button")));

  click(levelButton("Level1Button"));
  EXPECT_FALSE(canvas->child(1)->activeSelf());
  EXPECT_TRUE(canvas->child(9)->activeSelf());
  // Copied as a string, so the value stays usable however the label changes later.
  const std::string percent = canvas->child(9)->findChild("Percent")->getComponent<engine::Text>()->text;
  ASSERT_FALSE(percent.empty());
  EXPECT_EQ(percent.back(), '%');
  // The slider runs on a 0 to 1 scale and the label on 0 to 100. stof stops at the percent sign,
  // so a label of 50% reads as 50 and matches a slider value of 0.5.
  EXPECT_NEAR(canvas->child(9)->findChild("Slider")->getComponent<engine::Slider>()->value() * 100, std::stof(percent),
              1e-3f);
  frames(3, kDt);
  EXPECT_EQ(scene(), "Level1");
}

TEST_F(MenuFlow, TheSecondLevelOpensOnceTheFirstIsWon) {
  // Written before the menu loads, so the buttons already see it when the scene starts.
  engine::preferences().setInt("levelReached", 2);
  ASSERT_TRUE(rt.service<engine::SceneManager>().loadScene("MainMenuCurrent"));
  frames(1, kDt);
  EXPECT_TRUE(usable(levelButton("Level1Button")));
  EXPECT_TRUE(usable(levelButton("Level2Button")));
  click(levelButton("Level2Button"));
  frames(3, kDt);
  EXPECT_EQ(scene(), "Level2");
}

TEST_F(MenuFlow, TheSixthButtonOpensTheModularCourseOnceLevelSixIsReached) {
  // At 5 the sixth button is locked and clicking it must leave the menu open. At 6 the same click
  // loads Level6. The menu is reloaded each round so that it starts with the new value.
  for (int reached : {5, 6}) {
    SCOPED_TRACE("level reached " + std::to_string(reached));
    engine::preferences().setInt("levelReached", reached);
    ASSERT_TRUE(rt.service<engine::SceneManager>().loadScene("MainMenuCurrent"));
    frames(1, kDt);
    EXPECT_TRUE(usable(levelButton("Level5Button")));
    EXPECT_EQ(usable(levelButton("Level6Button")), reached >= 6);
    click(levelButton("Level6Button"));
    frames(3, kDt);
    EXPECT_EQ(scene(), reached >= 6 ? "Level6" : "MainMenuCurrent");
  }
}

TEST_F(MenuFlow, TheHudPausesAndItsMenuButtonsReturnToTheMenu) {
  ASSERT_TRUE(rt.service<engine::SceneManager>().loadScene("Level1"));
  frames(2, kDt);
  SceneObject& hud = *engine::findObject("Hud Canvas");
  click(*hud.child(12));
  EXPECT_TRUE(hud.child(20)->activeSelf());
  EXPECT_FLOAT_EQ(engine::timeScale(), 0);
  EXPECT_TRUE(PauseMenu::GameIsPaused);
  click(*hud.child(20)->findChild("Resume"));
  EXPECT_FALSE(hud.child(20)->activeSelf());
  EXPECT_FLOAT_EQ(engine::timeScale(), 1);

  // Resume has closed the pause menu, so it is opened again to reach its Menu button.
  click(*hud.child(12));
  click(*hud.child(20)->findChild("Menu"));
  frames(1, kDt);
  EXPECT_EQ(scene(), "MainMenuCurrent");
  // Leaving from a paused game must also restore the time scale and the paused flag, or the menu
  // would start with time stopped.
  EXPECT_FLOAT_EQ(engine::timeScale(), 1);
  EXPECT_FALSE(PauseMenu::GameIsPaused);
  EXPECT_FALSE(RewardPannel::oneTimeUpdateBool);
}

TEST_F(MenuFlow, TheGameOverMenuButtonPaysTheRewardTwoSecondsLater) {
  ASSERT_TRUE(rt.service<engine::SceneManager>().loadScene("Level1"));
  frames(2, kDt);
  SceneObject& gameOver = *engine::findObject("Hud Canvas")->child(6);
  gameOver.setActive(true);  // as the game manager opens it
  frames(1, kDt);
  click(*gameOver.findChild("Menu"));
  // Brackets the two-second delay: the level is still active 1.8 s after the click, and the menu
  // has replaced it 0.3 s later, at about 2.1 s.
  runFor(1.8f, kDt);
  EXPECT_EQ(scene(), "Level1");
  EXPECT_FALSE(RewardPannel::oneTimeUpdateBool);
  runFor(0.3f, kDt);
  EXPECT_EQ(scene(), "MainMenuCurrent");
  EXPECT_TRUE(RewardPannelTesting::a);
  EXPECT_TRUE(engine::findObject("Canvas")->child(4)->activeSelf()) << "the reward panel is open";
}

}  // namespace
