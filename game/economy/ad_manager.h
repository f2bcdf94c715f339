#pragma once
// The one door to the advertising service: a banner at the bottom of the screen, an interstitial
// between scenes and the service's single rewarded video, played for one of four purposes (free gold,
// the free machine gun, a second chance after death, the doubled level reward).
//  - Every caller reaches the manager through Instance(), which is null until a manager has had its
//    first frame (and again once that manager is gone); callers skip the ad then.
//  - A display press raises its purpose's flag and adds the grant to the video's reward event, whether
//    or not a video was loaded to show. A purpose stays pending until a video pays; one paid video
//    grants every pending purpose once, and a grant that finds nothing pending does nothing, so a video
//    never pays twice however many presses added the grant.
//  - A video that does not load, or is closed before its end, pays nothing; the grant runs on the main
//    thread in the frame after the one the video ended in (the service hands it over).
//  - The application, ad-unit and test-device identifiers are project settings. Unless `publishingApp`
//    is set the service is not initialised and every request asks for test ads.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class BannerView;
class InterstitialAd;
class RewardedVideo;
class SceneObject;
struct AdRequest;
struct Reward;
}  // namespace engine

class gunDesDataAsset;

class AdManager : public engine::Component {
 public:
  GW_REFLECT(AdManager);

  AdManager();
  ~AdManager() override;

  // The current manager: the last one that had its first frame, or null.
  static AdManager* Instance();
  static void Instance(AdManager* manager);

  std::unique_ptr<engine::BannerView> bannerView;
  std::unique_ptr<engine::InterstitialAd> interstitial;
  engine::RewardedVideo* rewardBasedVideo = nullptr;  // owned by the advertising service
  bool secondChanceRewardedBool = false;
  bool goldRewardBool = false;
  bool GunRewardBool = false;
  bool doubleRewardBool = false;
  engine::Ref<engine::SceneObject> hudcanvas;
  // The gun the gun-unlock video gives away.
  gunDesDataAsset* MachineGun = nullptr;
  bool publishingApp = false;

  // Becomes Instance, survives scene loads, and requests a video, an interstitial and a banner.
  void firstFrame() override;

  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void DisplayBannerAds();
  // A destroyed banner stays destroyed: later DisplayBannerAds show nothing.
  void destroyBanner();
  // Shows the interstitial if one is loaded and requests the next; otherwise nothing.
  void LoadIntestellarAds();

  void DiplayRewardVideo();
  void DisplayRewardedVideoForGunUnlock();
  void DisplaysecondChanceRewardedVideo();
  void DisplayDoubleRewardedVideo();

  // The grant: every pending purpose, in the order gun, gold, second chance, double reward.
  void HandleUserEarnedReward(engine::RewardedVideo& sender, const engine::Reward& reward);

  // Whether a rewarded video is ready to show now (false without a manager).
  static bool rewardedVideoLoaded();

 private:
  engine::AdRequest adRequest() const;
  void displayRewardedVideo(bool& purpose);

  static inline engine::Static<engine::Ref<AdManager>> instance_{engine::Ref<AdManager>{}};
};
