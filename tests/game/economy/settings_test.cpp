// The settings screen's switches and desktop rows, the named sounds of the audio manager, the privacy link and the
// store page's stock counters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/project.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/packages/device.h"
#include "engine/persist/desktop_settings.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/helicopter_rockets_asset.h"
#include "game/core/player_settings_asset.h"
#include "game/economy/audio_manager.h"
#include "game/economy/desktop_settings_panel.h"
#include "game/economy/economy_test.h"
#include "game/economy/privacy.h"
#include "game/economy/stock_displays.h"
#include "game/economy/user_settings.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

// ---- the switches -------------------------------------------------------------------------------

// The settings screen as the menu has it: two toggles bound to the switches, and the music object.
class SwitchesTest : public gwtest::EconomyTest {
 protected:
  // Members with initialisers are built before this body runs, so the asset, the clip and the
  // music source already exist here. The panel is switched off before the screen component goes
  // on, so all of its references are in place by the time open() activates it.
  SwitchesTest() {
    music.clip = &clip;
    music.loop = true;
    // An uneven level, so that a volume of exactly 0.904 after unmuting can only be this one
    // brought back, not a default such as 1.
    music.volume = 0.904f;
    SceneObject& panel = SceneObject::create("Canvas");
    panel.setActive(false);
    screen = &panel.addComponent<UserSettings>();
    screen->dataAsset = &settings;
    screen->togal = &toggle(panel, "toggleClicked");
    screen->backgroundMusic = &toggle(panel, "gameMusicToggeled");
  }

  // Binds a toggle to a method of the screen by name, the way a menu stores its button calls:
  // setIsOn() with a new value then runs that method. The component pointer is copied into the
  // call here, so `screen` must be set before this is used. The method name doubles as the
  // object's name.
  engine::Toggle& toggle(SceneObject& panel, const char* method) {
    auto& t = SceneObject::create(method, &panel).addComponent<engine::Toggle>();
    engine::PersistentCall call;
    call.component = screen;
    call.method = method;
    t.onValueChanged.calls.push_back(call);
    return t;
  }
  // Tests write the asset first and call this afterwards. The one frame gives the screen its first
  // update, and the checks expect the toggles and the volume to be right by then.
  void open() {
    screen->object().setActive(true);
    frames(1);
  }

  PlayerSettingsDataAssets& settings = asset<PlayerSettingsDataAssets>("SwitchSettings");
  engine::AudioClip clip;
  engine::AudioSource& music = SceneObject::create("GameBGMusic").addComponent<engine::AudioSource>();
  UserSettings* screen = nullptr;
};

// The two switches as they stand in the asset before the screen opens. Stored{true, false} means
// vibration on and music off.
struct Stored {
  bool vibration, music;
};

class OpenTest : public SwitchesTest, public ::testing::WithParamInterface<Stored> {};

// The asset is filled before open(), so the screen has to take its state from there. For
// Stored{true, false} the first toggle is on, the music toggle is off and the volume is 0.
TEST_P(OpenTest, TheTogglesAndTheMusicShowTheStoredSwitchesFromTheFirstFrame) {
  settings.Vibration = GetParam().vibration;
  settings.gameMusic = GetParam().music;
  open();
  EXPECT_EQ(screen->togal->isOn(), GetParam().vibration);
  EXPECT_EQ(screen->backgroundMusic->isOn(), GetParam().music);
  EXPECT_FLOAT_EQ(music.volume, GetParam().music ? 0.904f : 0.0f);
  // Setting a toggle from code runs its bound call, which writes the asset. A screen that set its
  // toggles carelessly while opening could flip the very values it is showing, so both are
  // compared again.
  EXPECT_EQ(settings.Vibration, GetParam().vibration) << "showing a switch does not change it";
  EXPECT_EQ(settings.gameMusic, GetParam().music);
}

// All four combinations, so that a toggle wired to the other switch fails in the two mixed cases.
INSTANTIATE_TEST_SUITE_P(Switches, OpenTest,
                         ::testing::Values(Stored{true, true}, Stored{false, false}, Stored{true, false},
                                           Stored{false, true}));

TEST_F(SwitchesTest, AToggledSwitchIsStoredAndTheMusicFollowsOnTheNextFrame) {
  settings.Vibration = true;
  settings.gameMusic = true;
  open();
  // Drops whatever opening the screen logged, so the counts below cover just the two presses in
  // this test.
  engine::log::clearCaptured();
  screen->togal->setIsOn(false);
  EXPECT_FALSE(settings.Vibration);
  EXPECT_EQ(engine::log::count("Toggle  untic hua hai "), 1);
  screen->togal->setIsOn(true);
  EXPECT_TRUE(settings.Vibration);
  EXPECT_EQ(engine::log::count("Toggle  tic hua hai "), 1);

  screen->backgroundMusic->setIsOn(false);
  EXPECT_FALSE(settings.gameMusic);
  // The asset changes within the call, but the volume is applied in the screen's update. Before
  // the next frame the music therefore still has its old level.
  EXPECT_FLOAT_EQ(music.volume, 0.904f);
  frames(1);
  EXPECT_FLOAT_EQ(music.volume, 0.0f);
  screen->backgroundMusic->setIsOn(true);
  frames(1);
  // The source was at 0 in between, so the level to return to must have been remembered apart from
  // the source's own volume.
  EXPECT_FLOAT_EQ(music.volume, 0.904f);
  EXPECT_TRUE(screen->backgroundMusic->isOn());
}

// Here no toggle is pressed and no bound call runs. The asset is changed behind the open screen,
// which has to compare itself with the asset after opening as well. Music starts on so that both
// its toggle and its volume have something to change.
TEST_F(SwitchesTest, ASwitchChangedElsewhereShowsOnTheNextFrame) {
  settings.gameMusic = true;
  open();
  settings.gameMusic = false;  // a reset, a loaded file...
  settings.Vibration = false;
  frames(1);
  EXPECT_FALSE(screen->backgroundMusic->isOn());
  EXPECT_FALSE(screen->togal->isOn());
  EXPECT_FLOAT_EQ(music.volume, 0.0f);
}

// ---- the desktop rows -------------------------------------------------------------------------

class DesktopRowsTest : public gwtest::EconomyTest {
 protected:
  // The page is switched off while the four widgets are made and handed to the panel, so that
  // open() activates a page whose rows are all assigned.
  DesktopRowsTest() {
    page.setActive(false);
    rows.mouseSensitivity = &SceneObject::create("Sensitivity", &page).addComponent<engine::Slider>();
    rows.invertLook = &SceneObject::create("Invert", &page).addComponent<engine::Toggle>();
    rows.masterVolume = &SceneObject::create("Volume", &page).addComponent<engine::Slider>();
    rows.fullscreen = &SceneObject::create("Fullscreen", &page).addComponent<engine::Toggle>();
  }
  void open() {
    page.setActive(true);
    frames(1);
  }
  // Declared before `rows`, because members are built in order of declaration and the initialiser
  // of `rows` adds its component to this object.
  SceneObject& page = SceneObject::create("Panel");
  DesktopSettingsPanel& rows = page.addComponent<DesktopSettingsPanel>();
};

TEST_F(DesktopRowsTest, TheRowsShowTheStoreAndStoreEveryChange) {
  open();  // nothing stored: the defaults, and nothing written
  EXPECT_FLOAT_EQ(rows.mouseSensitivity->value(), 1);
  EXPECT_FALSE(rows.invertLook->isOn());
  EXPECT_FLOAT_EQ(rows.masterVolume->value(), 1);
  EXPECT_FALSE(rows.fullscreen->isOn());
  // Moving the widgets to the defaults must not count as a change by the player, or just opening
  // the page would leave something to save.
  EXPECT_FALSE(prefs().hasUnsavedChanges());

  // Each new value differs from the default checked above (1, off, 1, off), so a row that fails to
  // store its change shows up in the comparison below.
  rows.mouseSensitivity->setValue(2.5f);
  rows.invertLook->setIsOn(true);
  rows.masterVolume->setValue(0.25f);
  rows.fullscreen->setIsOn(true);
  frames(1);
  prefs().save();
  // A second store opened on the same file sees only what save() wrote, so the comparison goes
  // through the disk and not through the values held in memory.
  engine::PreferenceStore disk(storeFile());
  EXPECT_EQ(engine::DesktopSettings::read(disk), (engine::DesktopSettings{2.5f, true, 0.25f, true}));

  page.setActive(false);
  prefs().setInt(engine::DesktopSettings::kFullscreenKey, 0);        // F11 while the page was shut
  // The stored number is far out of range, and the slider is expected to show the maximum instead
  // of 1e9.
  prefs().setFloat(engine::DesktopSettings::kSensitivityKey, 1e9f);  // an edited store
  open();
  EXPECT_FALSE(rows.fullscreen->isOn());
  EXPECT_FLOAT_EQ(rows.mouseSensitivity->value(), engine::DesktopSettings::kMaxSensitivity);
  prefs().setInt(engine::DesktopSettings::kFullscreenKey, 1);  // F11 while it is open
  frames(1);
  EXPECT_TRUE(rows.fullscreen->isOn());
  // Following the store for one row must leave the others alone: this one was switched on before
  // the page was shut and is still on.
  EXPECT_TRUE(rows.invertLook->isOn());
}

// ---- named sounds -------------------------------------------------------------------------------

class SoundsTest : public gwtest::EconomyTest {
 protected:
  // Builds a manager with three sounds. The object stays off until the list is complete, because
  // the sources are made from that list and the tests use them as soon as this returns, without
  // running a frame.
  AudioManager& manager(const char* name = "AudioManager") {
    SceneObject& o = SceneObject::create(name);
    o.setActive(false);
    auto& m = o.addComponent<AudioManager>();
    // The first and third names differ only in case and use different clips, which lets a test
    // tell an exact match from a loose one.
    for (auto [sound, clip, volume, pitch] :
         {std::tuple{"GunFire", &shot, 0.5f, 1.2f}, std::tuple{"Hamer", &hammer, 1.0f, 1.0f},
          std::tuple{"gunfire", &hammer, 1.0f, 1.0f}}) {
      Sound s;
      s.name = sound;
      s.clip = clip;
      s.volume = volume;
      s.pitch = pitch;
      m.sounds.push_back(s);
    }
    o.setActive(true);
    return m;
  }
  engine::AudioClip shot, hammer;
};

// Indices follow the table in manager(): 0 is "GunFire", 1 is "Hamer" and 2 is "gunfire". Clip,
// volume 0.5 and pitch 1.2 must have been copied to the source, and nothing plays until asked.
TEST_F(SoundsTest, EachSoundPlaysOnASourceOfItsOwnFromTheStart) {
  AudioManager& m = manager();
  ASSERT_EQ(m.sounds.size(), 3u);
  engine::AudioSource& gunFire = *m.sounds[0].source;
  EXPECT_EQ(gunFire.clip, &shot);
  EXPECT_FLOAT_EQ(gunFire.volume, 0.5f);
  EXPECT_FLOAT_EQ(gunFire.pitch, 1.2f);
  EXPECT_FALSE(gunFire.isPlaying());

  playSound("GunFire");
  EXPECT_TRUE(gunFire.isPlaying());
  EXPECT_FALSE(m.sounds[2].source->isPlaying()) << "names are case-sensitive";
  frames(6);
  // Playback has to have moved on before the second call, otherwise a time of 0 afterwards would
  // not prove a restart.
  ASSERT_GT(gunFire.time(), 0.05f);
  playSound("GunFire");
  EXPECT_TRUE(gunFire.isPlaying());
  EXPECT_FLOAT_EQ(gunFire.time(), 0) << "a second play restarts it";
  EXPECT_FALSE(m.sounds[1].source->isPlaying());
}

// A misspelt name is reported once and has no other effect, so every source is checked for
// silence.
TEST_F(SoundsTest, AnUnknownNameIsReportedAndPlaysNothing) {
  AudioManager& m = manager();
  m.Play("Fanfare");
  EXPECT_EQ(engine::log::count("AudioManager: no sound named \"Fanfare\""), 1);
  for (const Sound& s : m.sounds) EXPECT_FALSE(s.source->isPlaying());
}

TEST_F(SoundsTest, TheFirstManagerOutlivesSceneLoadsAndLaterOnesRemoveThemselves) {
  AudioManager& first = manager();
  // A Ref turns false once its object is destroyed, so it can be tested after the scene change,
  // where a plain reference could already dangle.
  engine::Ref<AudioManager> kept = &first;
  rt.switchScene(std::make_unique<engine::Scene>("Next"));
  ASSERT_TRUE(kept);
  engine::Ref<AudioManager> second = &manager("AudioManager copy");
  // The second manager's removal is checked after a frame, which leaves time for a deferred
  // destruction to be carried out.
  frames(1);
  EXPECT_FALSE(second) << "a second manager destroys its own object";
  EXPECT_TRUE(kept);
  EXPECT_EQ(AudioManager::instance.get().get(), kept.get());
  // The sources have to move to the persistent scene together with the manager. A source left
  // behind would go with the old scene.
  EXPECT_EQ(kept->sounds[0].source->object().scene(), &rt.persistentScene());
}

// Unlike an unknown name, a missing manager is not reported: the call does nothing and the log
// stays empty.
TEST_F(SoundsTest, WithoutAManagerNothingPlays) {
  playSound("GunFire");
  EXPECT_TRUE(engine::log::captured().empty());
}

// ---- the privacy link ---------------------------------------------------------------------------

// A stand-in browser that writes the arguments it was started with, one per line.
TEST_F(SwitchesTest, ThePrivacyButtonOpensTheConfiguredAddressInTheBrowser) {
  fs::create_directories(folder);
  const fs::path browser = folder / "browser";
  // The script writes to a temporary file and renames it when finished. The test waits for the
  // final name to appear, so it cannot read a half-written list.
  std::ofstream(browser) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" "
                            "\"$0.args\"\n";
  fs::permissions(browser, fs::perms::owner_all);
  engine::deviceSettings().browserCommand = browser.string();
  SceneObject::create("Canvas").addComponent<privacy>().UrlLink();
  const fs::path args = folder / "browser.args";
  // The browser runs as a process of its own, so its output is polled for: up to 1000 waits of 10
  // ms, about ten seconds, ending as soon as the file exists.
  for (int i = 0; i < 1000 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Reset before the first assertion, because a failing ASSERT leaves the test at once and the
  // fake command would otherwise remain set for later tests.
  engine::deviceSettings() = engine::DeviceSettings{};
  std::stringstream got;
  got << std::ifstream(args).rdbuf();
  const std::string address = engine::projectSetting("privacyPolicyUrl");
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  ASSERT_EQ(address.rfind("https://", 0), 0u) << "the shipped setting: " << address;
  // One line means one argument: the address arrives whole and nothing else is passed along.
  EXPECT_EQ(got.str(), address + "\n");
}

// ---- stock counters -----------------------------------------------------------------------------

TEST_F(SwitchesTest, TheStoreShowsTheStocksAsBareNumbers) {
  auto& helicopter = asset<HelicopDataAsset>("StockHelicopter");
  SceneObject& page = SceneObject::create("StorePage");
  // Makes one label per counter, each on its own child of the page.
  auto text = [&](const char* name) { return &SceneObject::create(name, &page).addComponent<engine::Text>(); };
  auto& stocks = page.addComponent<PlayerDataAssetDisplay>();
  stocks.player = &settings;
  stocks.healhText = text("Health");
  stocks.rocketText = text("Rockets");
  stocks.secondChance = text("Chances");
  auto& rockets = page.addComponent<HelicopDataAssetDisplay>();
  rockets.HeliStuffs = &helicopter;
  rockets.rocketAmount = text("Helicopter");
  // The values cover one digit, zero, which must appear as "0" and not as an empty label, and two
  // digits. The later change from 11 to 10 shows that the labels are refreshed and not filled just
  // once.
  settings.healthBooster = 2;
  settings.MultiRockets = 0;
  settings.SecondChance = 11;
  helicopter._RocketCount = 5;
  frames(1);
  EXPECT_EQ(stocks.healhText->text, "2");
  EXPECT_EQ(stocks.rocketText->text, "0");
  EXPECT_EQ(stocks.secondChance->text, "11");
  EXPECT_EQ(rockets.rocketAmount->text, "5");
  settings.SecondChance = 10;
  frames(1);
  EXPECT_EQ(stocks.secondChance->text, "10");
}

}  // namespace
