#pragma once
// The advertising service: banners, interstitials and the one rewarded-video object, with loads that
// may take time and may find no ad (fill rate), and the reward-earned event.
//  - A reward is reported on the thread the settings name and always handed to the main thread
//    (Runtime::post): handlers run in the frame after the one the video ended in.
//  - Headless (the default settings) everything is immediate: a load completes inside load() and a
//    shown video rewards at once. The desktop turns on the simulated full-screen ad: a shown
//    interstitial or video covers the screen with a countdown; a video rewards when the countdown ends,
//    and closeFullScreen() takes the ad away (before the end, without a reward). While it shows, the
//    game's time stands still, as a phone pauses the game behind a full-screen ad: the time scale is 0
//    from the opening and back to the scale it had once the ad is closed.
//  - The application, ad-unit and test-device identifiers are settings; project.json fills them.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

enum class AdThread { Main, Background };

struct Reward {
  std::string type = "Reward";
  double amount = 1;
};

struct AdSettings {
  std::string applicationId;
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedVideoUnitId;
  std::string testDeviceId;
  float fillRate = 1;                      // chance that a load finds an ad
  float loadDelay = 0;                     // seconds a load takes; 0 completes it inside load()
  AdThread rewardThread = AdThread::Main;  // the thread the service reports rewards on
  bool simulateFullScreen = false;         // the desktop's full-screen ad with a countdown
  float adSeconds = 5;                     // length of a simulated ad
  Reward reward;                           // what a rewarded video pays
};
AdSettings& adSettings();

// An ad request; a request marked with a test-device identifier asks for test ads.
struct AdRequest {
  std::string testDeviceId;
  bool isTest() const { return !testDeviceId.empty(); }
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& addTestDevice(std::string id) {
    request_.testDeviceId = std::move(id);
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

class AdService;
class RewardedVideo;

// Handlers of the reward-earned event, identified by a key for removal. The same key may be added
// more than once; each remove takes away one of them.
class RewardEarnedEvent {
 public:
  using Handler = std::function<void(RewardedVideo& sender, const Reward& reward)>;
  void add(Handler handler, const void* key);
  void remove(const void* key);
  size_t handlerCount() const { return handlers_.size(); }
  void raise(RewardedVideo& sender, const Reward& reward) const;

 private:
  std::vector<std::pair<Handler, const void*>> handlers_;
};

// What every kind of ad shares: its unit, the last request, and the load.
class Ad {
 public:
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;
  virtual ~Ad();

  const std::string& unitId() const { return unitId_; }
  const AdRequest& request() const { return request_; }
  bool isLoaded() const { return loaded_; }
  bool isLoading() const { return loadLeft_ >= 0; }
  // Drops the ad; loads and shows do nothing afterwards.
  void destroy();
  bool isDestroyed() const { return destroyed_; }

 protected:
  Ad(AdService& service, std::string unitId);
  void startLoad(const AdRequest& request);
  // Takes the loaded ad for a showing; false when there is none.
  bool takeLoaded();
  AdService* service_;
  std::string unitId_;

 private:
  friend class AdService;
  void finishLoad();

  AdRequest request_;
  float loadLeft_ = -1;  // seconds until the load completes, -1 when not loading
  bool loaded_ = false;
  bool destroyed_ = false;
};

enum class AdSize { Banner, SmartBanner };  // smart: the full width of the screen
enum class AdPosition { Top, Bottom };

class BannerView : public Ad {
 public:
  BannerView(AdService& service, std::string unitId, AdSize size, AdPosition position);
  void load(const AdRequest& request) { startLoad(request); }
  // Shown while loaded and not hidden or destroyed (a banner asked to show shows once its load ends).
  void show() { wantsShow_ = true; }
  void hide() { wantsShow_ = false; }
  bool isShowing() const { return wantsShow_ && isLoaded() && !isDestroyed(); }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

 private:
  AdSize size_;
  AdPosition position_;
  bool wantsShow_ = false;
};

class InterstitialAd : public Ad {
 public:
  InterstitialAd(AdService& service, std::string unitId);
  void load(const AdRequest& request) { startLoad(request); }
  // Shows the loaded ad once; nothing when none is loaded.
  void show();
};

// The service's single rewarded-video object.
class RewardedVideo : public Ad {
 public:
  void load(const AdRequest& request, const std::string& unitId);
  // Shows the loaded video; nothing when none is loaded.
  void show();
  RewardEarnedEvent onRewardEarned;

 private:
  friend class AdService;
  explicit RewardedVideo(AdService& service);
};

// The simulated full-screen ad being shown, for the desktop to draw.
struct FullScreenAd {
  bool showing = false;
  bool rewarded = false;  // a rewarded video (else an interstitial)
  float secondsLeft = 0;  // the countdown; the close button is meant to appear at 0
  std::string unitId;
};

class AdService : public Service {
 public:
  explicit AdService(Runtime& rt);
  ~AdService() override;

  void initialize(const std::string& applicationId);
  bool isInitialized() const { return initialized_; }
  const std::string& applicationId() const { return applicationId_; }

  RewardedVideo& rewardedVideo() { return *rewardedVideo_; }
  // Banners showing now, for the desktop to draw.
  std::vector<const BannerView*> shownBanners() const;

  const FullScreenAd& fullScreen() const { return fullScreen_; }
  // The close button of the full-screen ad.
  void closeFullScreen();

 private:
  friend class Ad;
  friend class InterstitialAd;
  friend class RewardedVideo;

  void update();
  void openFullScreen(const std::string& unitId, bool rewarded);
  // Reports the reward on the configured thread; the handlers run on the main thread next frame.
  void reportReward();
  void joinReporters();

  Runtime& runtime_;
  std::vector<Ad*> ads_;
  std::unique_ptr<RewardedVideo> rewardedVideo_;
  std::vector<std::thread> reporters_;
  FullScreenAd fullScreen_;
  float heldTimeScale_ = 1;  // the game's time scale when the full-screen ad opened
  std::string applicationId_;
  bool initialized_ = false;
};

// The current runtime's advertising service.
AdService& adService();

}  // namespace engine
