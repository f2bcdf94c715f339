// The ad manager: its requests and identifiers, the banner and the interstitial, and what each
// rewarded video grants: once per paid video, the frame after it pays, nothing for a video that does
// not load or is closed early, every pending purpose by one paid video.
#include "game/economy/ad_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/content/library.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/packages/ad_service.h"
#include "game/economy/economy_test.h"
#include "game/economy/gun_reward_pannel.h"
#include "game/economy/player_pref_manager.h"
#include "game/economy/reward_pannel.h"
#include "game/economy/second_chance_button.h"
#include "game/weapons/gun_description_asset.h"

namespace {

// At 60 frames a second the frame counts below turn into video time: 180 frames are 3 s.
constexpr float kDt = 1.0f / 60.0f;

// Puts one manager live in the scene before each test, with a gun asset that belongs to the
// fixture, so a purchase made in one test is not seen by the next.
class AdManagerTest : public gwtest::EconomyTest {
 protected:
  AdManagerTest() {
    // The settings are shared by the whole process, so they are put back both here and in the
    // destructor. A fill rate of 0 left behind would starve the next test of ads.
    engine::adSettings() = {};
    manager = &engine::SceneObject::create("AdManager").addComponent<AdManager>();
    manager->MachineGun = &machineGun;
    // The manager becomes the instance and makes its first requests in this frame, so the tests
    // start with all three ads loaded.
    frames(1, kDt);
  }
  ~AdManagerTest() override { engine::adSettings() = {}; }

  engine::AdService& ads() { return engine::adService(); }
  // The service owns the one rewarded video, and the manager only points to it, unlike the banner
  // and the interstitial.
  engine::RewardedVideo& video() { return ads().rewardedVideo(); }

  gunDesDataAsset machineGun;
  AdManager* manager = nullptr;
};

// Being the instance is settled on a manager's first frame, not when it is created, and the latest
// one to get there wins.
TEST_F(AdManagerTest, TheFirstFrameMakesItTheInstanceKeptAcrossScenes) {
  EXPECT_EQ(AdManager::Instance(), manager);
  EXPECT_EQ(manager->rewardBasedVideo, &video());
  EXPECT_TRUE(video().isLoaded());
  EXPECT_TRUE(manager->interstitial->isLoaded());
  EXPECT_TRUE(manager->bannerView->isLoaded());
  EXPECT_EQ(manager->bannerView->size(), engine::AdSize::SmartBanner);
  EXPECT_EQ(manager->bannerView->position(), engine::AdPosition::Bottom);
  rt.switchScene(std::make_unique<engine::Scene>("Next"));
  EXPECT_EQ(AdManager::Instance(), manager) << "it survives the scene load";

  AdManager& later = engine::SceneObject::create("AnotherAdManager").addComponent<AdManager>();
  EXPECT_EQ(AdManager::Instance(), manager) << "not before its first frame";
  frames(1, kDt);
  EXPECT_EQ(AdManager::Instance(), &later);
  // Once the later manager is gone the instance is null. It does not fall back to the earlier one.
  engine::destroyImmediate(later.object());
  EXPECT_EQ(AdManager::Instance(), nullptr);
}

// Destroying the banner does not request a new one, so a later call to display has nothing to
// show.
TEST_F(AdManagerTest, ABannerDestroyedOnceShowsNoMore) {
  manager->DisplayBannerAds();
  EXPECT_EQ(ads().shownBanners().size(), 1u);
  manager->destroyBanner();
  EXPECT_TRUE(ads().shownBanners().empty());
  manager->DisplayBannerAds();
  EXPECT_TRUE(ads().shownBanners().empty());
}

TEST_F(AdManagerTest, TheInterstitialShowsOnlyWhenLoadedAndIsReplacedAfterEachShowing) {
  engine::adSettings().simulateFullScreen = true;
  // Kept only to compare addresses. Showing the ad replaces it, so the pointer must not be
  // followed afterwards.
  const engine::InterstitialAd* first = manager->interstitial.get();
  manager->LoadIntestellarAds();
  EXPECT_TRUE(ads().fullScreen().showing);
  EXPECT_FALSE(ads().fullScreen().rewarded);
  ASSERT_NE(manager->interstitial.get(), first);
  EXPECT_TRUE(manager->interstitial->isLoaded());
  // Closed here so that the check for no showing ad below is about the second call and not this
  // one.
  ads().closeFullScreen();

  // At a fill rate of 0 a request still makes a new interstitial, but one that never loads. It
  // takes the place of the loaded one.
  engine::adSettings().fillRate = 0;
  manager->RequestInterstitial();
  const engine::InterstitialAd* unfilled = manager->interstitial.get();
  manager->LoadIntestellarAds();
  EXPECT_FALSE(ads().fullScreen().showing);
  EXPECT_EQ(manager->interstitial.get(), unfilled) << "nothing to show, nothing requested";
}

// ---- identifiers -----------------------------------------------------------------------------------

class AdIdentifiersTest : public gwtest::EconomyTest {
 protected:
  // Writes a small project with identifiers of its own and opens it before any manager exists,
  // because the manager's first frame already requests ads with them.
  AdIdentifiersTest() {
    const auto dir = gwtest::ownTempDir("ad_identifiers");
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "project.json") << R"({"scenes": [], "settings": {
      "adApplicationId": "app-7", "adBannerUnitId": "banner-7", "adInterstitialUnitId": "inter-7",
      "adRewardedUnitId": "video-7", "adTestDeviceId": "device-7"}})";
    engine::openContent(dir);
    engine::adSettings() = {};
  }
  // The opened content is shared by the process, so the usual folder is opened again for later
  // tests. An empty GW_CONTENT_DIR counts as unset and falls back to "content".
  ~AdIdentifiersTest() override {
    const char* shipped = std::getenv("GW_CONTENT_DIR");
    engine::openContent(shipped && *shipped ? shipped : "content");
  }
};

TEST_F(AdIdentifiersTest, TheProjectSettingsNameTheUnitsAndTestRequestsCarryTheTestDevice) {
  for (const bool publishing : {false, true}) {
    SCOPED_TRACE(publishing ? "release" : "test");
    AdManager& m = engine::SceneObject::create("AdManager").addComponent<AdManager>();
    // Must be set before the first frame, in which the requests are built as test or release ones.
    m.publishingApp = publishing;
    frames(1, kDt);
    engine::AdService& ads = engine::adService();
    EXPECT_EQ(ads.isInitialized(), publishing);
    EXPECT_EQ(ads.applicationId(), publishing ? "app-7" : "");
    EXPECT_EQ(m.bannerView->unitId(), "banner-7");
    EXPECT_EQ(m.interstitial->unitId(), "inter-7");
    EXPECT_EQ(m.rewardBasedVideo->unitId(), "video-7");
    // The three ads are held in different ways and have different types, so they are brought to
    // their common base to be checked in one loop.
    for (const engine::Ad* ad :
         {static_cast<const engine::Ad*>(m.bannerView.get()), static_cast<const engine::Ad*>(m.interstitial.get()),
          static_cast<const engine::Ad*>(m.rewardBasedVideo)}) {
      EXPECT_EQ(ad->request().isTest(), !publishing);
      EXPECT_EQ(ad->request().testDeviceId, publishing ? "" : "device-7");
    }
    // Removes this round's manager, so the release round starts with a new one that makes its own
    // requests.
    engine::destroyImmediate(m.object());
  }
}

// ---- rewarded videos -------------------------------------------------------------------------------

struct Purpose {
  // Names the test instance, and the tests compare it to single out Gold and Gun.
  const char* name;
  // The manager call behind the button for this purpose.
  std::function<void(AdManager&)> display;
  std::function<bool()> granted;  // what the grant changed
  std::function<void()> undo;     // takes the grant back, so that a second grant would show
};

// The amounts are compared exactly, so a double grant fails too: gold would stand at 20 and coins
// at 1800. The 900 coins are twice the 450 that PurposeTest sets as the money earned.
const Purpose kPurposes[] = {
    {"Gold", [](AdManager& m) { m.DiplayRewardVideo(); }, [] { return PlayerPrefManager::gold == 10; },
     [] { PlayerPrefManager::gold = 0; }},
    {"Gun", [](AdManager& m) { m.DisplayRewardedVideoForGunUnlock(); },
     [] { return GunRewardPannel::freeGunPannel.get(); }, [] { GunRewardPannel::freeGunPannel = false; }},
    {"SecondChance", [](AdManager& m) { m.DisplaysecondChanceRewardedVideo(); },
     [] { return secondChanceButton::launchSavePlayerCode.get(); },
     [] { secondChanceButton::launchSavePlayerCode = false; }},
    {"DoubleReward", [](AdManager& m) { m.DisplayDoubleRewardedVideo(); },
     [] { return PlayerPrefManager::coins == 900; }, [] { PlayerPrefManager::coins = 0; }},
};

// googletest finds this by its name and the parameter's namespace. Without it a failure would
// print the raw bytes of the struct.
void PrintTo(const Purpose& p, std::ostream* os) { *os << p.name; }

// The base class has already made the manager live when this constructor runs. Gold begins at 10
// in a fresh runtime, exactly what the Gold purpose takes for a grant, so it has to be zeroed
// before a press.
class PurposeTest : public AdManagerTest, public ::testing::WithParamInterface<Purpose> {
 protected:
  PurposeTest() {
    PlayerPrefManager::gold = 0;
    PlayerPrefManager::coins = 0;
    RewardPannel::totalMoneyEarn = 450;
  }
  void press() { GetParam().display(*manager); }
  bool granted() const { return GetParam().granted(); }
};

// The reward may be reported on the main thread or on another one, and in both cases the grant
// must wait for the next frame. No video is requested between the rounds, so the second also shows
// that a new one was loaded after the first.
TEST_P(PurposeTest, APaidVideoGrantsOnceOnTheNextFrame) {
  for (const auto thread : {engine::AdThread::Main, engine::AdThread::Background}) {
    engine::adSettings().rewardThread = thread;
    press();
    EXPECT_FALSE(granted()) << "not while the press is handled";
    frames(1, kDt);
    EXPECT_TRUE(granted());
    GetParam().undo();
    frames(3, kDt);
    EXPECT_FALSE(granted()) << "granted once";
  }
  // Only the gun purpose buys the gun. Its undo clears the panel flag alone, so Buy can still be
  // read here.
  EXPECT_TRUE(machineGun.Buy == (std::string(GetParam().name) == "Gun"));
}

TEST_P(PurposeTest, PressesWhileNoVideoIsLoadedAreGrantedOnceByTheNextPaidVideo) {
  engine::adSettings().fillRate = 0;
  // The first frame already loaded a video. This request at a fill rate of 0 replaces it with one
  // that does not load.
  manager->RequestRewardBasedVideo();
  ASSERT_FALSE(video().isLoaded());
  press();
  press();
  press();
  frames(2, kDt);
  EXPECT_FALSE(granted()) << "nothing without a video";

  engine::adSettings().fillRate = 1;
  manager->RequestRewardBasedVideo();
  // For Gold this is the fourth press of the same button, and the balance must still be 10, not
  // 40.
  manager->DiplayRewardVideo();  // another purpose's video pays for the pending one too
  frames(1, kDt);
  EXPECT_TRUE(granted());
  EXPECT_EQ(PlayerPrefManager::gold, 10) << "the free gold of the paying video, once";
  if (std::string(GetParam().name) != "Gold") GetParam().undo();
  PlayerPrefManager::gold = 0;

  // The handlers left by the extra presses grant nothing when the next video pays.
  manager->DisplayRewardedVideoForGunUnlock();
  // The gun's video pays here. Each press above may have left a handler behind, and none of them
  // may bring back a grant that was undone.
  frames(1, kDt);
  if (std::string(GetParam().name) == "Gun") {
    EXPECT_TRUE(granted()) << "the gun's own second video";
  } else {
    EXPECT_FALSE(granted());
  }
  EXPECT_EQ(PlayerPrefManager::gold, 0);
}

// Follows one purpose through a video of 5 s that is closed after 3 s and a second one watched to
// its end.
TEST_P(PurposeTest, AVideoClosedBeforeItsEndGrantsNothingAndThePurposeWaitsForTheNextOne) {
  engine::adSettings().simulateFullScreen = true;
  engine::adSettings().adSeconds = 5;
  press();
  ASSERT_TRUE(ads().fullScreen().showing);
  frames(180, kDt);  // the game's time stands still behind the ad
  ads().closeFullScreen();
  // Runs past the 5 s mark counted from the first press, so a video that went on after closing
  // would show itself as a grant.
  runFor(4, kDt);
  EXPECT_FALSE(granted());

  press();
  // 294 frames are 4.9 s, just short of the end. The 12 that follow bring it to 5.1 s.
  frames(294, kDt);
  EXPECT_FALSE(granted()) << "not before the video's end";
  frames(12, kDt);
  EXPECT_TRUE(granted()) << "granted while the ad still shows";
  ads().closeFullScreen();
  // With the grant taken back, neither closing the ad nor the press left from the first video may
  // grant again.
  GetParam().undo();
  runFor(1, kDt);
  EXPECT_FALSE(granted());
}

INSTANTIATE_TEST_SUITE_P(Purposes, PurposeTest, ::testing::ValuesIn(kPurposes),
                         [](const auto& info) { return std::string(info.param.name); });

// The doubled reward reads the money earned when the video pays, not when the button was pressed:
// 450 + 2 * 600 is 1650, where the total at the press would have given 1350.
TEST_F(AdManagerTest, OnePaidVideoGrantsGoldAndTheDoubledRewardPressedBeforeIt) {
  engine::adSettings().fillRate = 0;
  manager->RequestRewardBasedVideo();
  PlayerPrefManager::gold = 0;
  PlayerPrefManager::coins = 450;  // the reward panel's two payments
  RewardPannel::totalMoneyEarn = 450;
  manager->DiplayRewardVideo();
  manager->DisplayDoubleRewardedVideo();
  RewardPannel::totalMoneyEarn = 600;  // another level was played before a video paid
  engine::adSettings().fillRate = 1;
  manager->RequestRewardBasedVideo();
  manager->DisplaysecondChanceRewardedVideo();
  frames(1, kDt);
  EXPECT_EQ(PlayerPrefManager::gold, 10);
  EXPECT_EQ(PlayerPrefManager::coins, 450 + 2 * 600) << "twice the last total";
  EXPECT_TRUE(secondChanceButton::launchSavePlayerCode);
  // The grants must be saved as well as set in memory, since onDisk reads only what was saved.
  EXPECT_EQ(onDisk("Gold"), 10);
  EXPECT_EQ(onDisk("Coins"), 1650);
  // A pending flag left up would be paid again by the next video.
  EXPECT_FALSE(manager->goldRewardBool || manager->doubleRewardBool || manager->secondChanceRewardedBool ||
               manager->GunRewardBool);
}

// The manager goes away between the video and the frame that would bring the grant. The late grant
// must neither pay nor touch the destroyed manager.
TEST_F(AdManagerTest, AGrantArrivingAfterTheManagerIsGoneGrantsNothing) {
  PlayerPrefManager::gold = 0;
  manager->DiplayRewardVideo();
  engine::destroyImmediate(manager->object());
  frames(2, kDt);
  EXPECT_EQ(PlayerPrefManager::gold, 0);
}

}  // namespace
