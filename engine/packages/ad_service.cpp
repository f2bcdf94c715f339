/*
 * Simulates advertising inside the runtime: an ad counts down its load, is used up by a showing,
 * and a rewarded video pays through the reward event. Each ad registers itself with the service on
 * construction, and the service's update in the Systems phase advances loads and the full-screen
 * countdown. A reward travels as a copied function object through Runtime::post, optionally by way
 * of a short-lived thread, and reaches the handlers in a later frame. An open full-screen ad holds
 * game time at zero until it is closed.
 */
#include "engine/packages/ad_service.h"

#include <algorithm>

#include "engine/math/random.h"

namespace engine {
namespace {

// Grants a reward in the posted-work phase of the first frame after the one it was earned in: work
// posted during a frame would otherwise run in that same frame.
struct Grant {
  Runtime* runtime;
  RewardedVideo* video;
  Reward reward;
  uint64_t earnedIn;

  void operator()() const {
    // For a reward earned in frame 10, a call during frame 10 posts a copy again and a call in
    // frame 11 raises the event.
    if (runtime->clock().frameCount <= earnedIn) {
      runtime->post(*this);
      return;
    }
    video->onRewardEarned.raise(*video, reward);
  }
};

}  // namespace

AdSettings& adSettings() {
  static AdSettings settings;
  return settings;
}

AdService& adService() { return Runtime::current().service<AdService>(); }

// ---- reward event -------------------------------------------------------------------------------------

void RewardEarnedEvent::add(Handler handler, const void* key) { handlers_.emplace_back(std::move(handler), key); }

void RewardEarnedEvent::remove(const void* key) {
  // Searches from the back, so the newest handler with the key goes first: keys A, B, A become A,
  // B. An unknown key changes nothing.
  auto it = std::find_if(handlers_.rbegin(), handlers_.rend(), [key](const auto& h) { return h.second == key; });
  if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
}

void RewardEarnedEvent::raise(RewardedVideo& sender, const Reward& reward) const {
  const auto snapshot = handlers_;  // handlers remove themselves while the event runs
  // A handler removed during the event is still called this time, and one added waits for the
  // next.
  for (const auto& h : snapshot) h.first(sender, reward);
}

// ---- ads -----------------------------------------------------------------------------------------------

Ad::Ad(AdService& service, std::string unitId) : service_(&service), unitId_(std::move(unitId)) {
  // The service keeps the bare address, which is why ads cannot be copied and must unregister in
  // the destructor.
  service.ads_.push_back(this);
}

Ad::~Ad() {
  // The service sets the pointer to null when it goes first, so an ad may outlive it.
  if (service_) std::erase(service_->ads_, this);
}

void Ad::destroy() {
  destroyed_ = true;
  loaded_ = false;
  // Also stops a load in progress, because update() skips negative times.
  loadLeft_ = -1;
}

void Ad::startLoad(const AdRequest& request) {
  if (destroyed_ || !service_) return;
  request_ = request;
  // A new load gives up the ad already held, even if this one then finds none.
  loaded_ = false;
  loadLeft_ = std::max(adSettings().loadDelay, 0.0f);
  if (loadLeft_ == 0) finishLoad();
}

void Ad::finishLoad() {
  loadLeft_ = -1;
  const float fill = adSettings().fillRate;
  // A fill rate of 1 or more succeeds without drawing a random number; 0.25 succeeds for about one
  // load in four.
  loaded_ = fill >= 1 || random::value01() < fill;
}

bool Ad::takeLoaded() {
  if (!loaded_ || destroyed_ || !service_) return false;
  loaded_ = false;
  return true;
}

BannerView::BannerView(AdService& service, std::string unitId, AdSize size, AdPosition position)
    : Ad(service, std::move(unitId)), size_(size), position_(position) {}

InterstitialAd::InterstitialAd(AdService& service, std::string unitId) : Ad(service, std::move(unitId)) {}

void InterstitialAd::show() {
  // Without the simulated screen the ad is still used up, with nothing to see.
  if (takeLoaded() && adSettings().simulateFullScreen) service_->openFullScreen(unitId_, false);
}

RewardedVideo::RewardedVideo(AdService& service) : Ad(service, adSettings().rewardedVideoUnitId) {}

void RewardedVideo::load(const AdRequest& request, const std::string& unitId) {
  unitId_ = unitId;
  startLoad(request);
}

void RewardedVideo::show() {
  if (!takeLoaded()) return;
  if (adSettings().simulateFullScreen) {
    service_->openFullScreen(unitId_, true);
  } else {
    service_->reportReward();
  }
}

// ---- service -------------------------------------------------------------------------------------------

AdService::AdService(Runtime& rt) : runtime_(rt), rewardedVideo_(new RewardedVideo(*this)) {
  // Reporters posted their rewards before this frame's posted work runs.
  rt.addPhaseCallback(Phase::Input, [this] { joinReporters(); });
  rt.addPhaseCallback(Phase::Systems, [this] { update(); });
}

AdService::~AdService() {
  joinReporters();
  // Detaching comes before the members are destroyed, so the rewarded video's own destructor no
  // longer touches the list.
  for (Ad* ad : ads_) ad->service_ = nullptr;
  ads_.clear();
}

void AdService::initialize(const std::string& applicationId) {
  applicationId_ = applicationId;
  initialized_ = true;
}

std::vector<const BannerView*> AdService::shownBanners() const {
  std::vector<const BannerView*> out;
  for (const Ad* ad : ads_) {
    if (auto* banner = dynamic_cast<const BannerView*>(ad); banner && banner->isShowing()) out.push_back(banner);
  }
  return out;
}

void AdService::closeFullScreen() {
  // Restores the scale only if an ad is showing; a second close would otherwise bring back an
  // outdated one.
  if (fullScreen_.showing) runtime_.clock().timeScale = heldTimeScale_;
  fullScreen_ = FullScreenAd{};
}

void AdService::openFullScreen(const std::string& unitId, bool rewarded) {
  // If an ad opens over another, the scale is already 0, so the one saved first is kept.
  if (!fullScreen_.showing) heldTimeScale_ = runtime_.clock().timeScale;
  runtime_.clock().timeScale = 0;
  fullScreen_ = FullScreenAd{true, rewarded, std::max(adSettings().adSeconds, 0.0f), unitId};
  // update() only counts down from above zero, so an ad of zero length has to pay here.
  if (rewarded && fullScreen_.secondsLeft == 0) reportReward();
}

void AdService::update() {
  const float dt = runtime_.clock().unscaledDeltaTime;  // ads run while the game is paused
  for (size_t i = 0; i < ads_.size(); ++i) {
    Ad& ad = *ads_[i];
    if (ad.loadLeft_ >= 0 && (ad.loadLeft_ -= dt) <= 0) ad.finishLoad();
  }
  if (fullScreen_.showing && fullScreen_.secondsLeft > 0 && (fullScreen_.secondsLeft -= dt) <= 0) {
    // Stopping at exactly 0 makes the reward come once; the ad stays up until closeFullScreen().
    fullScreen_.secondsLeft = 0;
    if (fullScreen_.rewarded) reportReward();
  }
}

void AdService::reportReward() {
  // The frame is noted here, on the calling thread, so a late reporter does not shift it.
  const Grant grant{&runtime_, rewardedVideo_.get(), adSettings().reward, runtime_.clock().frameCount};
  if (adSettings().rewardThread == AdThread::Background) {
    Runtime* rt = &runtime_;
    reporters_.emplace_back([rt, grant] { rt->post(grant); });
  } else {
    runtime_.post(grant);
  }
}

void AdService::joinReporters() {
  // A std::thread destroyed while joinable ends the program, so each is joined before the list is
  // cleared.
  for (std::thread& t : reporters_) t.join();
  reporters_.clear();
}

}  // namespace engine
