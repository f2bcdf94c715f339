// Moving between scenes: the start-up wait, the level buttons and the loading screen, the returns to the
// main menu, the pause menu, the back key and the fader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/math/curve.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/economy/reward_pannel.h"
#include "game/economy/reward_pannel_testing.h"
#include "game/level/exit.h"
#include "game/level/level_loader.h"
#include "game/level/level_selector.h"
#include "game/level/load_main_menu.h"
#include "game/level/load_mainmenu.h"
#include "game/level/main_menu_current.h"
#include "game/level/pause_menu.h"
#include "game/level/scene_fader.h"
#include "game/level/scene_waiting.h"
#include "game/level/show_menu.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

constexpr float kDt = 1.0f / 50.0f;

// Empty scenes under the names the game moves between.
fs::path sceneContent() {
  // project.json lists the scene names, and each has a file of the same name. Level9 is in neither
  // place, which the test of a missing scene relies on.
  const fs::path dir = gwtest::ownTempDir("menus_content");
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({"scenes": ["Startup", "Main", "MainMenuCurrent", "Level1"]})";
  for (const char* name : {"Startup", "Main", "MainMenuCurrent", "Level1"}) {
    std::ofstream(dir / "scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
  }
  return dir;
}

class MenusTest : public gwtest::EngineTest {
 protected:
  // The order matters: the data folder is set before deleteAll(), so that only this test's
  // preferences are cleared; the library comes before loadScene(), which needs it to find the
  // scene; and Level1 is loaded before a test makes objects, which would otherwise go with the old
  // scene.
  MenusTest() : library(sceneContent()) {
    engine::setDataFolder(gwtest::ownTempDir("menus_data"));
    engine::preferences().deleteAll();
    rt.service<engine::SceneManager>().setLibrary(library);
    rt.service<engine::SceneManager>().loadScene("Level1");
    keys = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  }

  const std::string& sceneName() { return rt.service<engine::SceneManager>().activeSceneName(); }

  engine::ContentLibrary library;
  engine::ScriptedInput* keys = nullptr;
};

// The start-up scene opens "Main" after 6 s of scaled time.
struct WaitCase {
  float timeScale;
  int framesBeforeMain;  // frames of kDt real seconds
};

class StartupWaitTest : public MenusTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(StartupWaitTest, OpensMainAfterSixScaledSeconds) {
  SceneObject::create("Startup").addComponent<sceneWaiting>();
  engine::setTimeScale(GetParam().timeScale);
  // Two frames short of the wait, then one past it: at scale 1, 298 frames make 5.96 s and 301
  // make 6.02 s. The slack of a frame on either side absorbs rounding in the summed time.
  frames(GetParam().framesBeforeMain - 2, kDt);
  EXPECT_EQ(sceneName(), "Level1");
  frames(3, kDt);
  EXPECT_EQ(sceneName(), "Main");
}

// Frames * 0.02 s * scale gives 6 s in each row, for example 600 * 0.02 * 0.5.
INSTANTIATE_TEST_SUITE_P(Scales, StartupWaitTest,
                         ::testing::Values(WaitCase{1, 300}, WaitCase{0.5f, 600}, WaitCase{2, 150}));

// The level buttons: how many stay usable for the stored level.
struct LockCase {
  int stored;  // -1: no "levelReached" stored
  int buttons;
  int usable;
};

class LevelLockTest : public MenusTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelLockTest, ButtonsBeyondTheLevelReachedAreLocked) {
  if (GetParam().stored >= 0) engine::preferences().setInt("levelReached", GetParam().stored);
  LevelSelector& selector = SceneObject::create("Levels").addComponent<LevelSelector>();
  std::vector<engine::Button*> buttons;
  for (int i = 0; i < GetParam().buttons; ++i) {
    buttons.push_back(&SceneObject::create("Level " + std::to_string(i + 1)).addComponent<engine::Button>());
    selector.levelButtons.push_back(buttons.back());
  }
  frames(1, kDt);
  for (int i = 0; i < GetParam().buttons; ++i) {
    EXPECT_EQ(buttons[i]->interactable, i < GetParam().usable) << "button " << i + 1;
  }
}

// No stored level counts as level 1, so one button of three is usable. With 12 stored and only ten
// buttons there is nothing left to lock, and all ten stay usable.
INSTANTIATE_TEST_SUITE_P(Stored, LevelLockTest,
                         ::testing::Values(LockCase{-1, 3, 1}, LockCase{3, 10, 3}, LockCase{1, 1, 1},
                                           LockCase{12, 10, 10}));

TEST_F(MenusTest, ALockedButtonStaysLockedAndAnUnlockedOneKeepsItsSceneState) {
  engine::preferences().setInt("levelReached", 2);
  LevelSelector& selector = SceneObject::create("Levels").addComponent<LevelSelector>();
  engine::Button& first = SceneObject::create("Level 1").addComponent<engine::Button>();
  first.interactable = false;  // locked by the scene itself
  engine::Button& third = SceneObject::create("Level 3").addComponent<engine::Button>();
  // The selector locks but does not unlock: button 1 lies within level 2, yet the scene locked it
  // and it stays so. The null entry is skipped but keeps its place, so the last button has index 2
  // and is beyond level 2; if the gap closed up, it would have index 1 and be usable.
  selector.levelButtons = {&first, nullptr, &third};
  frames(1, kDt);
  EXPECT_FALSE(first.interactable);
  EXPECT_FALSE(third.interactable);
}

// Load progress as shown: (engine progress, slider, text).
struct ProgressCase {
  float load;
  float slider;
  const char* text;
};

class ProgressTest : public MenusTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, ProgressIsShownAsAShareOfNinetyPercent) {
  LevelLoader& loader = SceneObject::create("Loader").addComponent<LevelLoader>();
  loader.slider = &SceneObject::create("Slider").addComponent<engine::Slider>();
  loader.progressText = &SceneObject::create("Percent").addComponent<engine::Text>();
  loader.ShowProgress(GetParam().load);
  EXPECT_FLOAT_EQ(loader.slider->value(), GetParam().slider);
  EXPECT_EQ(loader.progressText->text, GetParam().text);
}

// 0.45 / 0.9 = 0.5 gives 50%. A load of 1 would come to 1.11, so the share is capped at 1 and the
// text at 100%.
INSTANTIATE_TEST_SUITE_P(Values, ProgressTest,
                         ::testing::Values(ProgressCase{0.45f, 0.5f, "50%"}, ProgressCase{0, 0, "0%"},
                                           ProgressCase{0.9f, 1, "100%"}, ProgressCase{1, 1, "100%"}));

// The main menu: "Canvas" with the menu at child 1, the loading screen hidden, one level button.
class LevelLoadTest : public MenusTest {
 protected:
  LevelLoadTest() {
    // The scene is switched first, because objects made before the switch would be removed with
    // Level1.
    rt.service<engine::SceneManager>().loadScene("MainMenuCurrent");
    SceneObject& canvas = SceneObject::create("Canvas");
    // Fills child 0, so that the main page becomes child 1, the one the loader hides.
    canvas.adoptChild(SceneObject::createDetached("Frame"));
    menu = &canvas.adoptChild(SceneObject::createDetached("MainPage"));
    loading = &SceneObject::create("LoadingScreen");
    loading->setActive(false);
    loader = &SceneObject::create("Loader").addComponent<LevelLoader>();
    loader->loadingScreen = loading;
    loader->slider = &loading->addComponent<engine::Slider>();
    loader->progressText = &loading->addComponent<engine::Text>();
    selector = &SceneObject::create("Levels").addComponent<LevelSelector>();
    selector->levelLoader = loader;
  }

  SceneObject* menu = nullptr;
  SceneObject* loading = nullptr;
  LevelLoader* loader = nullptr;
  LevelSelector* selector = nullptr;
};

TEST_F(LevelLoadTest, ChoosingALevelHidesTheMenuShowsProgressAndSwitches) {
  frames(1, kDt);
  // The fixture does not set the loader's canvas; the loader has found it by the end of its first
  // frame.
  ASSERT_EQ(loader->canvas.get(), engine::findObject("Canvas"));
  selector->Select("Level1");
  frames(1, kDt);
  // After one frame the loading screen is up but the old scene is still active; the switch takes
  // further frames. Both objects are read now because they belong to the scene that goes away.
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(sceneName(), "MainMenuCurrent");
  EXPECT_GE(engine::log::count("0"), 1);
  frames(3, kDt);
  EXPECT_EQ(sceneName(), "Level1");
}

TEST_F(LevelLoadTest, ALevelThatIsNoSceneLeavesTheLoadingScreenUp) {
  frames(1, kDt);
  // The menu is hidden although the load cannot succeed, and nothing brings it back.
  selector->Select("Level9");
  frames(3, kDt);
  EXPECT_EQ(sceneName(), "MainMenuCurrent");
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_FALSE(menu->activeSelf());
}

// The returns to the main menu: (button, seconds until the menu, reward flags raised).
enum class Return { DelayedMenu, DirectMenu, CurrentMenu };
struct ReturnCase {
  Return button;
  // 0 means that the switch has happened by the time the call returns, before any further frame.
  float secondsToMenu;
  bool rewards;
};

class ReturnTest : public MenusTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, OnlyTheDelayedReturnPaysTheReward) {
  SceneObject& buttons = SceneObject::create("Buttons");
  // Two different classes whose names differ only in the case of one letter: loadMainMenu waits
  // and raises the reward flags, loadMainmenu goes straight to the menu.
  auto& delayed = buttons.addComponent<loadMainMenu>();
  auto& direct = buttons.addComponent<loadMainmenu>();
  auto& current = buttons.addComponent<MainMenuCurrent>();
  frames(1, kDt);
  switch (GetParam().button) {
    case Return::DelayedMenu:
      delayed.MainMenu();
      break;
    case Return::DirectMenu:
      direct.loadMenu();
      break;
    case Return::CurrentMenu:
      current.mainMenuCurrent();
      break;
  }
  if (GetParam().secondsToMenu > 0) {
    // 1.96 s after the press the level still runs and the flag is still down, so the reward comes
    // with the switch and not with the button. Three more frames reach 2.02 s.
    runFor(GetParam().secondsToMenu - 2 * kDt, kDt);
    EXPECT_EQ(sceneName(), "Level1");
    EXPECT_FALSE(RewardPannel::oneTimeUpdateBool);
    frames(3, kDt);
  }
  EXPECT_EQ(sceneName(), "MainMenuCurrent");
  EXPECT_EQ(RewardPannel::oneTimeUpdateBool, GetParam().rewards);
  EXPECT_EQ(RewardPannelTesting::a, GetParam().rewards);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ReturnTest,
                         ::testing::Values(ReturnCase{Return::DelayedMenu, 2, true},
                                           ReturnCase{Return::DirectMenu, 0, false},
                                           ReturnCase{Return::CurrentMenu, 0, false}));

TEST_F(MenusTest, QuitGameQuitsAndSaysSo) {
  SceneObject::create("Quit").addComponent<loadMainmenu>().quitGame();
  EXPECT_TRUE(rt.quitRequested());
  EXPECT_EQ(engine::log::count("Application quit ho gai"), 1);
}

// Pause, then each way out of the pause menu.
enum class Leave { Resume, Menu };
class PauseTest : public MenusTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(PauseTest, EveryWayOutOfThePauseRestoresTime) {
  SceneObject& panel = SceneObject::create("PausePanel");
  panel.setActive(false);
  SceneObject& hud = SceneObject::create("Hud Canvas");
  // Kept because leaving by the menu switches the scene: the pause menu survives that, but the
  // panel does not, so after leaving it is read only on the Resume way.
  hud.keepAcrossScenes();
  PauseMenu& pause = hud.addComponent<PauseMenu>();
  pause.pauseMenuUI = &panel;
  frames(1, kDt);
  pause.Pause();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(PauseMenu::GameIsPaused);
  const double before = rt.clock().time;
  frames(5, kDt);
  // Exact equality, because frames that pass during the pause must add nothing at all to the game
  // time.
  EXPECT_EQ(rt.clock().time, before);
  if (GetParam() == Leave::Resume) {
    pause.Resume();
    EXPECT_FALSE(panel.activeSelf());
  } else {
    // Despite its name this goes back to the main menu; the program keeps running, as
    // quitRequested() shows.
    pause.quitApplication();
    frames(1, kDt);
    EXPECT_EQ(sceneName(), "MainMenuCurrent");
    EXPECT_EQ(engine::log::count("application exit"), 1);
    EXPECT_FALSE(rt.quitRequested());
  }
  EXPECT_FLOAT_EQ(engine::timeScale(), 1);
  EXPECT_FALSE(PauseMenu::GameIsPaused);
  frames(1, kDt);
  EXPECT_GT(rt.clock().time, before);
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseTest, ::testing::Values(Leave::Resume, Leave::Menu));

TEST_F(MenusTest, BackKeyTwiceOpensAndClosesTheMenuWhichFollowsItsFlag) {
  SceneObject& menu = SceneObject::create("Menu");
  ShowMenu& show = SceneObject::create("Back").addComponent<ShowMenu>();
  show.Menu = &menu;
  frames(1, kDt);
  // The menu object starts active, and the first frame hides it because the flag is off. The
  // component goes on applying the flag in later frames, so a change made to the menu from outside
  // does not last.
  EXPECT_FALSE(menu.activeSelf());
  keys->tap(engine::KeyCode::Escape);
  frames(1, kDt);
  EXPECT_TRUE(menu.activeSelf());
  menu.setActive(false);  // something else hides it: it comes back
  frames(1, kDt);
  EXPECT_TRUE(menu.activeSelf());
  keys->tap(engine::KeyCode::Escape);
  frames(1, kDt);
  EXPECT_FALSE(menu.activeSelf());
  EXPECT_FALSE(show.on);
}

TEST_F(MenusTest, BackKeyQuitsOnlyWhenItGoesDown) {
  SceneObject::create("Exit").addComponent<Exit>();
  frames(2, kDt);
  EXPECT_FALSE(rt.quitRequested());
  keys->tap(engine::KeyCode::Escape);
  frames(1, kDt);
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(MenusTest, FaderFadesInOnStartAndOutOnRequestWithoutLoading) {
  engine::Image& img = SceneObject::create("Fade").addComponent<engine::Image>();
  SceneFader& fader = img.object().addComponent<SceneFader>();
  fader.img = &img;
  // With this curve the alpha equals the fade time in seconds, which gives the values below. It
  // must be set before the first frame, when the fade-in begins.
  fader.curve = engine::Curve::linear(0, 0, 1, 1);
  frames(1, kDt);
  // The fade-in runs from 1 down: 1 - 0.02 = 0.98 after one frame.
  EXPECT_NEAR(img.color.a, 1 - kDt, 1e-4f);
  EXPECT_EQ(img.color.r, 0);
  runFor(1.1f, kDt);
  EXPECT_LE(img.color.a, 0);
  fader.FadeTo("Main");
  // FadeTo() takes its first step within the call, so one frame's worth shows at once; 24 more
  // frames make 25 * 0.02 = 0.5.
  EXPECT_NEAR(img.color.a, kDt, 1e-4f);
  frames(24, kDt);
  EXPECT_NEAR(img.color.a, 0.5f, 1e-3f);
  runFor(1, kDt);
  EXPECT_GE(img.color.a, 1);
  // Main is a real scene of the test content, so staying on Level1 shows that the fader did not
  // try to load it.
  EXPECT_EQ(sceneName(), "Level1");
}

}  // namespace
