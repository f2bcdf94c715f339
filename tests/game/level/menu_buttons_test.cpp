// The main menu's button system: pages and boxes by canvas child, the seven gun tabs of the weapon
// page and the sounds they play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/type.h"
#include "engine/packages/ad_service.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/economy/ad_manager.h"
#include "game/economy/audio_manager.h"
#include "game/economy/player_pref_manager.h"
#include "game/game_types.h"
#include "game/level/ui_button_system.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/gun_description_asset.h"
#include "game/weapons/gundescription_display.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// The order matters: the tests take the tab sound as sounds[1], and playing() returns the first of
// these that plays.
const char* const kSounds[] = {"Common Button Sound", "Weapon Button Click", "Show Message Box"};

// "Canvas" with its pages 0 to 8 (2 to 4 shown), the weapon page's gun container and cards, the tab
// highlight, and an audio manager with the menu's sounds.
class MenuButtonsTest : public gwtest::EngineTest {
 protected:
  MenuButtonsTest() {
    registerAllTypes();
    // Done before any component is added, so that static values left by another test do not reach
    // them.
    engine::statics::resetAll();
    SceneObject& audio = SceneObject::create("AudioManager");
    // Off while it is filled: nothing here sets a sound's source, so the manager has to make the
    // sources itself when it wakes, and it must see the whole list by then.
    audio.setActive(false);
    auto& sounds = audio.addComponent<AudioManager>();
    for (const char* name : kSounds) {
      Sound s;
      s.name = name;
      s.clip = &clip;
      sounds.sounds.push_back(s);
    }
    audio.setActive(true);
    audioManager = &sounds;

    // The ad settings are global, so they are put back to their defaults here and again in the
    // destructor; a test that sets fillRate to 0 would otherwise leave the next one without
    // videos.
    engine::adSettings() = {};
    for (const char* offer : {"FreeGoldButton", "Free_Gun_button", "Banner"}) {
      SceneObject& o = SceneObject::create(offer);
      if (std::string(offer) == "FreeGoldButton") o.addComponent<engine::Button>();
    }
    // The canvas stays off until its pages, cards and components are complete, so that UIManager
    // and UIButtonSystem wake with their references already set.
    canvas.setActive(false);
    for (int i = 0; i < 9; ++i) SceneObject::create("Page" + std::to_string(i), &canvas).setActive(i >= 2 && i <= 4);
    SceneObject& container = SceneObject::create("GunContainer", canvas.child(5));
    container.setTag("GunContainer");
    SceneObject& cards = SceneObject::create("AmmoCards", canvas.child(5));
    for (int i = 0; i < 7; ++i) {
      displays.push_back(
          &SceneObject::create("Gun" + std::to_string(i), &container).addComponent<GundescriptionDisplay>());
      SceneObject::create("Card" + std::to_string(i), &cards);
    }
    SceneObject& highlight = SceneObject::create("Highlight", canvas.child(5));
    highlightRect = &highlight.addComponent<engine::UiRect>();
    highlightRect->anchoredPosition = {0, 40};
    auto& ui = canvas.addComponent<UIManager>();
    ui.selectionImage = &highlight.addComponent<engine::Image>();
    buttons = &canvas.addComponent<UIButtonSystem>();
    buttons->AmmoButton = &cards;
    canvas.setActive(true);
    frames(1);
    engine::log::clearCaptured();
  }

  ~MenuButtonsTest() override { engine::adSettings() = {}; }

  std::vector<bool> shownPages() const {
    std::vector<bool> out;
    // Entry 0 stands for child 2: {1, 0, 0, 0, 1, 1, 1} means that child 2 and the boxes 6 to 8
    // are shown.
    for (size_t i = 2; i <= 8; ++i) out.push_back(canvas.child(i)->activeSelf());
    return out;
  }
  // The sound that plays (the first of the menu's sounds that does).
  std::string playing() const {
    for (const Sound& s : audioManager->sounds)
      if (s.source->isPlaying()) return s.name;
    return "";
  }
  // Gives the index of the one active card, -1 for none and -2 for several, so two active cards
  // cannot pass for a valid choice. On the way it checks that a gun's description is enabled
  // exactly when the card of the same index is active.
  int selectedCard() const {
    int selected = -1;
    for (int i = 0; i < 7; ++i) {
      const bool card = buttons->AmmoButton->child(static_cast<size_t>(i))->activeSelf();
      EXPECT_EQ(displays[static_cast<size_t>(i)]->enabled(), card) << "the description of card " << i;
      if (card) selected = selected == -1 ? i : -2;
    }
    return selected;
  }

  engine::AudioClip clip;
  AudioManager* audioManager = nullptr;
  SceneObject& canvas = SceneObject::create("Canvas");
  std::vector<GundescriptionDisplay*> displays;
  engine::UiRect* highlightRect = nullptr;
  UIButtonSystem* buttons = nullptr;
};

struct Page {
  const char* method;
  std::vector<bool> shown;  // children 2 to 8 afterwards
  const char* sound;
};

class PageTest : public MenuButtonsTest, public ::testing::WithParamInterface<Page> {};

TEST_P(PageTest, OpensAndClosesItsChildrenAndPlaysItsSound) {
  // Start with every box open, so that a page is seen to leave the boxes alone.
  for (size_t i : {6, 7, 8}) canvas.child(i)->setActive(true);
  ASSERT_TRUE(engine::invokeMethod(*buttons, GetParam().method));
  EXPECT_EQ(shownPages(), GetParam().shown);
  EXPECT_EQ(playing(), GetParam().sound);
}

// Before the call the pattern is {1, 1, 1, 0, 1, 1, 1}. MainMenu, store and weaponPannel leave one
// of the pages 2 to 5 open; settingPannelOff, messageBox and TurnOffGoldmessageBox close box 7, 6
// and 8. The other rows end as they began, so they check the sound and that nothing closes. The
// lambda names each test after its method.
INSTANTIATE_TEST_SUITE_P(Menu, PageTest,
                         ::testing::Values(Page{"MainMenu", {1, 0, 0, 0, 1, 1, 1}, "Common Button Sound"},
                                           Page{"store", {0, 1, 0, 0, 1, 1, 1}, "Common Button Sound"},
                                           Page{"weaponPannel", {0, 0, 0, 1, 1, 1, 1}, "Common Button Sound"},
                                           Page{"setting", {1, 1, 1, 0, 1, 1, 1}, "Common Button Sound"},
                                           Page{"settingPannelOff", {1, 1, 1, 0, 1, 0, 1}, "Common Button Sound"},
                                           Page{"showMessagebox", {1, 1, 1, 0, 1, 1, 1}, "Show Message Box"},
                                           Page{"messageBox", {1, 1, 1, 0, 0, 1, 1}, "Common Button Sound"},
                                           Page{"showGoldMessagebox", {1, 1, 1, 0, 1, 1, 1}, "Show Message Box"},
                                           Page{"TurnOffGoldmessageBox", {1, 1, 1, 0, 1, 1, 0}, "Common Button Sound"}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST_F(MenuButtonsTest, EachTabShowsOneGunAndMovesTheHighlight) {
  buttons->weaponPannel();
  const float x[] = {-2961, -2505, -2051, -1595, -1140, -685, -231};
  // The page opens on gun 0, so the order starts elsewhere, and no tab repeats the one before it:
  // every turn has to change the card.
  for (int item : {3, 0, 6, 2, 1, 5, 4}) {
    // Log and sound are cleared in each turn, so that what is found below comes from this tab and
    // not from an earlier one.
    engine::log::clearCaptured();
    audioManager->sounds[1].source->stop();
    buttons->selectItem(item);
    SCOPED_TRACE("tab " + std::to_string(item));
    EXPECT_EQ(selectedCard(), item);
    EXPECT_FLOAT_EQ(highlightRect->anchoredPosition.x, x[item]);
    EXPECT_FLOAT_EQ(highlightRect->anchoredPosition.y, 40) << "only x moves";
    EXPECT_TRUE(audioManager->sounds[1].source->isPlaying()) << "Weapon Button Click";
    EXPECT_EQ(engine::log::count("case zero selected"), item == 0 ? 1 : 0);
  }
}

TEST_F(MenuButtonsTest, AnyOtherItemChangesNothing) {
  buttons->weaponPannel();
  buttons->selectItem(4);
  // One past the last tab, one below the first and one far off. Starting from tab 4 rather than 0
  // means that a fall back to the first gun would show too.
  for (int item : {7, -1, 100}) {
    buttons->selectItem(item);
    EXPECT_EQ(selectedCard(), 4);
    EXPECT_FLOAT_EQ(highlightRect->anchoredPosition.x, -1140);
  }
}

TEST_F(MenuButtonsTest, TheWeaponPageOpensOnThePistol) {
  buttons->selectItem(5);  // before the page opened: no container yet, only the cards
  buttons->weaponPannel();
  EXPECT_EQ(selectedCard(), 0);
  EXPECT_FLOAT_EQ(highlightRect->anchoredPosition.x, -2961) << "not the page-open position 229";
}

// ---- rewarded videos -------------------------------------------------------------------------------

class VideoOffersTest : public MenuButtonsTest {
 protected:
  VideoOffersTest() {
    ads = &SceneObject::create("AdManager").addComponent<AdManager>();
    ads->MachineGun = &machineGun;
    frames(1);
  }
  // The gun button and the banner vanish, whereas the gold button stays and only stops being
  // interactable. All three must agree, so the gun button's state can stand for the whole offer.
  bool offered() {
    const bool gun = buttons->freeGunbutton->activeSelf();
    EXPECT_EQ(buttons->banner->activeSelf(), gun) << "the banner goes with the free-gun button";
    EXPECT_EQ(buttons->freeGoldButton->getComponent<engine::Button>()->interactable, gun);
    return gun;
  }

  gunDesDataAsset machineGun;
  AdManager* ads = nullptr;
};

TEST_F(VideoOffersTest, TheOffersShowExactlyWhileAVideoIsReady) {
  EXPECT_TRUE(offered());
  // Set before the video is used up: freeGold() plays the one already loaded, and the request for
  // its replacement then finds nothing.
  engine::adSettings().fillRate = 0;  // no video to be had
  buttons->freeGold();
  frames(2);
  EXPECT_FALSE(offered());
  engine::adSettings().fillRate = 1;
  ads->RequestRewardBasedVideo();
  frames(1);
  EXPECT_TRUE(offered()) << "back on the frame the video loads";
}

TEST_F(VideoOffersTest, NoBannerAdStaysOverTheMenu) {
  ads->DisplayBannerAds();
  frames(1);
  EXPECT_TRUE(engine::adService().shownBanners().empty());
}

TEST_F(VideoOffersTest, TheVideosPayGoldAndTheFreeMachineGun) {
  PlayerPrefManager::gold = 0;
  buttons->freeGold();
  frames(2);
  EXPECT_EQ(PlayerPrefManager::gold, 10);
  EXPECT_FALSE(machineGun.Buy);
  // Gives the replacement video a frame to load before the second button needs one.
  frames(1);
  buttons->FreeMachineGun();
  frames(2);
  EXPECT_TRUE(machineGun.Buy);
  // Still 10: the reward follows the button that started the video, so the second one pays the gun
  // and no gold.
  EXPECT_EQ(PlayerPrefManager::gold, 10);
  EXPECT_TRUE(offered()) << "a new video was requested after each";
}

}  // namespace
