/*
 * Drives rewarded, interstitial and banner ads through the engine's ad service by stepping frames,
 * and checks when each loads, shows and pays out. The fixture resets the shared ad settings and
 * hooks a handler to the service's rewarded video that records how often, in which frame and on
 * which thread a reward arrives. A showing queues its reward for a later frame, so tests call
 * show(), step frames and only then read the count. Simulated full-screen ads run in real time
 * while the game's clock is held, and must be closed to release it.
 */
#include "engine/packages/ad_service.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/scene_object.h"
#include "support/engine_test.h"

namespace {

using engine::AdRequestBuilder;
using engine::AdThread;

class AdTest : public gwtest::EngineTest {
 protected:
  // The settings outlive a single test, so they are reset here; otherwise a delay or fill rate set
  // by one test would carry over into the next.
  AdTest() {
    engine::adSettings() = engine::AdSettings{};
    engine::adSettings().rewardedVideoUnitId = "unit-rewarded";
    engine::adSettings().testDeviceId = "device-7";
  }

  // Loads the service's video and counts what its handlers see.
  engine::RewardedVideo& loadedVideo() {
    // The service hands back its own video, so handlers pile up across calls. A test that calls
    // this in a loop must remove the handler keyed by `this` after each round, or one reward would
    // be counted twice.
    engine::RewardedVideo& video = ads.rewardedVideo();
    video.onRewardEarned.add(
        [this](engine::RewardedVideo&, const engine::Reward&) {
          ++granted;
          grantThread = std::this_thread::get_id();
          grantFrame = rt.clock().frameCount;
        },
        this);
    // Callers use the video without waiting, which relies on the default settings finishing a load
    // at once.
    video.load(AdRequestBuilder().addTestDevice(engine::adSettings().testDeviceId).build(),
               engine::adSettings().rewardedVideoUnitId);
    return video;
  }

  engine::AdService& ads = rt.service<engine::AdService>();
  int granted = 0;
  std::thread::id grantThread;
  uint64_t grantFrame = 0;
};

// Shows the video from its per-frame hook in the frame it is armed for.
struct ShowsVideo : engine::Component {
  uint64_t inFrame = 0;
  void frame() override {
    // Testing for one exact frame makes the hook fire once, so a button left over from an earlier
    // case does not show a later case's video.
    if (engine::frameCount() == inFrame) engine::adService().rewardedVideo().show();
  }
};

TEST_F(AdTest, RewardIsGrantedOnTheMainThreadInTheNextFrame) {
  struct Case {
    const char* name;
    AdThread thread;
    bool fromFrameHook;  // else between frames
  } cases[] = {
      {"main thread, between frames", AdThread::Main, false},
      {"main thread, inside a frame", AdThread::Main, true},
      {"service thread, between frames", AdThread::Background, false},
      {"service thread, inside a frame", AdThread::Background, true},
  };
  for (const Case& c : cases) {
    engine::adSettings().rewardThread = c.thread;
    granted = 0;
    engine::RewardedVideo& video = loadedVideo();
    ASSERT_TRUE(video.isLoaded()) << c.name;
    frames(1);
    uint64_t shownIn = rt.clock().frameCount;  // between frames: the frame just ended
    if (c.fromFrameHook) {
      // The hook runs inside the coming frame, hence the + 1. If the count is 10 now, the video
      // shows in frame 11 and the reward is due in frame 12; shown between frames, it would be due
      // in frame 11.
      shownIn = rt.clock().frameCount + 1;
      engine::SceneObject::create("button").addComponent<ShowsVideo>().inFrame = shownIn;
      frames(1);
    } else {
      video.show();
    }
    EXPECT_FALSE(video.isLoaded()) << c.name << ": a showing uses the video up";
    // Even a reward raised on the service thread must wait for the next frame and not reach the
    // handler straight away.
    EXPECT_EQ(granted, 0) << c.name;
    frames(1);
    EXPECT_EQ(granted, 1) << c.name;
    EXPECT_EQ(grantFrame, shownIn + 1) << c.name;
    EXPECT_EQ(grantThread, std::this_thread::get_id()) << c.name;
    // Further frames show that the reward is not delivered a second time.
    frames(2);
    EXPECT_EQ(granted, 1) << c.name;
    video.onRewardEarned.remove(this);
  }
}

TEST_F(AdTest, HandlersMayBeAddedTwiceAndEachRemoveTakesOne) {
  engine::RewardedVideo& video = loadedVideo();
  int extra = 0;
  // Only the address of this variable matters: it is the key that handlers are added and removed
  // by.
  const int key = 0;
  auto handler = [&extra](engine::RewardedVideo&, const engine::Reward&) { ++extra; };
  video.onRewardEarned.add(handler, &key);
  video.onRewardEarned.add(handler, &key);
  video.onRewardEarned.remove(&key);
  video.show();
  frames(1);
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(granted, 1);
  // Three handlers were added and one removed, which leaves the fixture's own and one of the pair.
  EXPECT_EQ(video.onRewardEarned.handlerCount(), 2u);
}

TEST_F(AdTest, LoadsTakeTheirDelayEvenWhilePausedAndMayFindNothing) {
  engine::adSettings().loadDelay = 1.0f;
  rt.clock().timeScale = 0;  // ads load while the game is paused
  engine::InterstitialAd ad(ads, "unit-interstitial");
  ad.load(AdRequestBuilder().build());
  EXPECT_TRUE(ad.isLoading());
  EXPECT_FALSE(ad.request().isTest());
  // Half a second of the one-second delay has passed. The next 51 frames bring the total to 1.01
  // s, one frame over, so rounding in the summed steps cannot decide the result.
  frames(50, 0.01f);
  EXPECT_FALSE(ad.isLoaded());
  frames(51, 0.01f);
  EXPECT_TRUE(ad.isLoaded());
  ad.show();
  EXPECT_FALSE(ad.isLoaded()) << "an interstitial shows once per load";

  engine::adSettings().loadDelay = 0;
  // Nothing is ever found at a fill rate of 0, and with no delay the load ends at once: neither
  // loaded nor still loading.
  engine::adSettings().fillRate = 0;
  ad.load(AdRequestBuilder().build());
  EXPECT_FALSE(ad.isLoaded());
  EXPECT_FALSE(ad.isLoading());
}

TEST_F(AdTest, BannerShowsOnceLoadedAndNotAfterItIsDestroyed) {
  engine::adSettings().loadDelay = 0.5f;
  engine::BannerView banner(ads, "unit-banner", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
  banner.load(AdRequestBuilder().build());
  // Showing before the load has finished is remembered, so the banner appears by itself once the
  // 0.5 s are over.
  banner.show();
  EXPECT_TRUE(ads.shownBanners().empty());
  runFor(0.6f);
  ASSERT_EQ(ads.shownBanners().size(), 1u);
  EXPECT_EQ(ads.shownBanners()[0]->position(), engine::AdPosition::Bottom);
  // Destroying is final: the later show and load must not bring the banner back.
  banner.destroy();
  banner.show();
  banner.load(AdRequestBuilder().build());
  runFor(0.6f);
  EXPECT_FALSE(banner.isShowing());
  EXPECT_TRUE(ads.shownBanners().empty());
}

TEST_F(AdTest, SimulatedAdCountsDownThenRewardsAndCloses) {
  engine::adSettings().simulateFullScreen = true;
  engine::adSettings().adSeconds = 2;
  struct Case {
    const char* name;
    float closeAfter;
    int rewards;
  } cases[] = {
      {"watched to the end", 2.5f, 1},
      {"closed early", 1.0f, 0},
  };
  for (const Case& c : cases) {
    granted = 0;
    engine::RewardedVideo& video = loadedVideo();
    video.show();
    ASSERT_TRUE(ads.fullScreen().showing) << c.name;
    EXPECT_TRUE(ads.fullScreen().rewarded) << c.name;
    EXPECT_EQ(ads.fullScreen().unitId, "unit-rewarded") << c.name;
    // At 60 frames a second, 2.5 gives 150 frames, past the ad's 2 seconds, while 1.0 gives 60
    // frames and leaves about a second unwatched.
    frames(static_cast<int>(c.closeAfter * 60));  // the game's time stands still meanwhile
    EXPECT_LE(ads.fullScreen().secondsLeft, std::max(2 - c.closeAfter, 0.0f) + 0.02f) << c.name;
    ads.closeFullScreen();
    EXPECT_FALSE(ads.fullScreen().showing) << c.name;
    // Waiting longer than the whole ad proves that one closed early does not pay out afterwards.
    runFor(3);
    EXPECT_EQ(granted, c.rewards) << c.name;
    video.onRewardEarned.remove(this);
  }
}

TEST_F(AdTest, AFullScreenAdHoldsTheGamesTimeUntilItIsClosed) {
  engine::adSettings().simulateFullScreen = true;
  engine::adSettings().adSeconds = 1;
  rt.clock().timeScale = 0.5f;  // slow motion when the ad opens
  engine::InterstitialAd interstitial(ads, "unit-interstitial");
  interstitial.load(AdRequestBuilder().build());
  engine::RewardedVideo& video = loadedVideo();
  interstitial.show();
  const double time = rt.clock().time;
  frames(30);
  EXPECT_EQ(rt.clock().timeScale, 0);
  EXPECT_EQ(rt.clock().time, time);
  // The scale is already 0 here. Were it saved again for this ad, closing would restore 0 and
  // leave the game frozen.
  video.show();  // a second ad over the first
  frames(90);
  EXPECT_EQ(ads.fullScreen().secondsLeft, 0) << "the ad counts down in real time";
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(rt.clock().time, time);
  // One close is enough to release the clock, although two ads were opened.
  ads.closeFullScreen();
  EXPECT_EQ(rt.clock().timeScale, 0.5f) << "the scale found when the first ad opened";
  frames(1);
  EXPECT_GT(rt.clock().time, time);
  ads.closeFullScreen();  // nothing showing: the scale stays
  EXPECT_EQ(rt.clock().timeScale, 0.5f);
  video.onRewardEarned.remove(this);
}

}  // namespace
