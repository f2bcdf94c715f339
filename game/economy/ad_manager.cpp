/*
 * Keeps ads requested ahead of use and turns a paid video into game rewards. The four video
 * buttons share one routine, which shows a loaded video, adds the grant to its reward event and
 * raises the caller's flag. When the video pays, the grant reads those flags and changes the
 * balances, the gun or another component's static flag. The first frame has to come before any
 * press counts, because it publishes the instance and fetches the video.
 */
#include "game/economy/ad_manager.h"

#include "engine/content/project.h"
#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/packages/ad_service.h"
#include "game/economy/audio_manager.h"
#include "game/economy/gun_reward_pannel.h"
#include "game/economy/player_pref_manager.h"
#include "game/economy/reward_pannel.h"
#include "game/economy/second_chance_button.h"
#include "game/weapons/gun_description_asset.h"

GW_DEFINE_TYPE(AdManager) {
  t.field("secondChanceRewardedBool", &AdManager::secondChanceRewardedBool);
  t.field("goldRewardBool", &AdManager::goldRewardBool);
  t.field("GunRewardBool", &AdManager::GunRewardBool);
  t.field("doubleRewardBool", &AdManager::doubleRewardBool);
  t.field("hudcanvas", &AdManager::hudcanvas);
  t.field("MachineGun", &AdManager::MachineGun);
  t.field("publishingApp", &AdManager::publishingApp);
  t.method("RequestBanner", &AdManager::RequestBanner);
  t.method("RequestInterstitial", &AdManager::RequestInterstitial);
  t.method("RequestRewardBasedVideo", &AdManager::RequestRewardBasedVideo);
  t.method("DisplayBannerAds", &AdManager::DisplayBannerAds);
  t.method("destroyBanner", &AdManager::destroyBanner);
  t.method("LoadIntestellarAds", &AdManager::LoadIntestellarAds);
  t.method("DiplayRewardVideo", &AdManager::DiplayRewardVideo);
  t.method("DisplayRewardedVideoForGunUnlock", &AdManager::DisplayRewardedVideoForGunUnlock);
  t.method("DisplaysecondChanceRewardedVideo", &AdManager::DisplaysecondChanceRewardedVideo);
  t.method("DisplayDoubleRewardedVideo", &AdManager::DisplayDoubleRewardedVideo);
}

// Defined here because the unique_ptr members need the complete banner and interstitial types,
// which the header only forward-declares.
AdManager::AdManager() = default;
AdManager::~AdManager() = default;

// The first get() reads the static slot, the second asks the handle for its object, which is null
// once the manager is gone.
AdManager* AdManager::Instance() { return instance_.get().get(); }

void AdManager::Instance(AdManager* manager) { instance_ = engine::Ref<AdManager>(manager); }

bool AdManager::rewardedVideoLoaded() {
  const AdManager* ads = Instance();
  // The video pointer is null until the first frame fetches it, so it is tested before it is
  // asked.
  return ads && ads->rewardBasedVideo && ads->rewardBasedVideo->isLoaded();
}

void AdManager::firstFrame() {
  Instance(this);
  object().keepAcrossScenes();
  // Initialisation stands ahead of the three requests below, which already go to the service.
  if (publishingApp) engine::adService().initialize(engine::projectSetting("adApplicationId"));
  RequestRewardBasedVideo();
  RequestInterstitial();
  RequestBanner();
  rewardBasedVideo = &engine::adService().rewardedVideo();
}

engine::AdRequest AdManager::adRequest() const {
  engine::AdRequestBuilder builder;
  if (!publishingApp) builder.addTestDevice(engine::projectSetting("adTestDeviceId"));
  return builder.build();
}

void AdManager::RequestBanner() {
  // A repeated request replaces the earlier banner object, which the unique_ptr then deletes.
  bannerView = std::make_unique<engine::BannerView>(engine::adService(), engine::projectSetting("adBannerUnitId"),
                                                    engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
  bannerView->load(adRequest());
}

void AdManager::RequestInterstitial() {
  interstitial =
      std::make_unique<engine::InterstitialAd>(engine::adService(), engine::projectSetting("adInterstitialUnitId"));
  interstitial->load(adRequest());
}

void AdManager::RequestRewardBasedVideo() {
  rewardBasedVideo = &engine::adService().rewardedVideo();
  rewardBasedVideo->load(adRequest(), engine::projectSetting("adRewardedUnitId"));
}

void AdManager::DisplayBannerAds() {
  if (bannerView) bannerView->show();
}

void AdManager::destroyBanner() {
  if (bannerView) bannerView->destroy();
}

void AdManager::LoadIntestellarAds() {
  if (!interstitial || !interstitial->isLoaded()) return;
  interstitial->show();
  RequestInterstitial();
}

// Takes the flag by reference so that one routine serves all four purposes. Before the video is
// fetched it returns at once, leaving the flag down and no grant added.
void AdManager::displayRewardedVideo(bool& purpose) {
  if (!rewardBasedVideo) return;
  if (rewardBasedVideo->isLoaded()) {
    rewardBasedVideo->show();
    RequestRewardBasedVideo();
  }
  // The grant holds the manager by reference: one that is gone by the time a video pays grants nothing.
  rewardBasedVideo->onRewardEarned.add(
      [self = engine::Ref<AdManager>(this)](engine::RewardedVideo& sender, const engine::Reward& reward) {
        if (self) self->HandleUserEarnedReward(sender, reward);
      },
      this);
  // The flag, not the handler, decides what is paid. Two gold presses add the grant twice, but the
  // first run pays 10 gold and lowers the flag, so the second finds nothing to pay.
  purpose = true;
}

void AdManager::DiplayRewardVideo() { displayRewardedVideo(goldRewardBool); }

void AdManager::DisplayRewardedVideoForGunUnlock() { displayRewardedVideo(GunRewardBool); }

void AdManager::DisplaysecondChanceRewardedVideo() { displayRewardedVideo(secondChanceRewardedBool); }

void AdManager::DisplayDoubleRewardedVideo() { displayRewardedVideo(doubleRewardBool); }

void AdManager::HandleUserEarnedReward(engine::RewardedVideo& sender, const engine::Reward& /*reward*/) {
  // The four checks are separate rather than an else chain, so a video that pays while gold and
  // the double reward are both pending grants both.
  if (GunRewardBool) {
    if (MachineGun) MachineGun->Buy = true;
    // The manager is the key the grant was added under, so the same pointer takes it off again.
    sender.onRewardEarned.remove(this);
    GunRewardBool = false;
    // GunRewardPannel polls this flag in its frame and opens the free-gun panel.
    GunRewardPannel::freeGunPannel = true;
  }
  if (goldRewardBool) {
    PlayerPrefManager::gold += 10;
    PlayerPrefManager::UpdateGold();
    sender.onRewardEarned.remove(this);
    goldRewardBool = false;
  }
  if (secondChanceRewardedBool) {
    secondChanceButton::launchSavePlayerCode = true;
    sender.onRewardEarned.remove(this);
    secondChanceRewardedBool = false;
  }
  if (doubleRewardBool) {
    // A level total of 150 adds 300 coins here.
    PlayerPrefManager::coins += 2 * RewardPannel::totalMoneyEarn;
    PlayerPrefManager::UpdateCoin();
    playSound("Gold Redeme sound");
    sender.onRewardEarned.remove(this);
    doubleRewardBool = false;
  }
}
