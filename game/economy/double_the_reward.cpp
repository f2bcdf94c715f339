/*
 * Offers the doubled reward through two separate states of one button: frame() shows or hides it
 * as videos come and go, while a press disables it. Showing it again therefore does not make it
 * pressable again.
 */
#include "game/economy/double_the_reward.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/economy/ad_manager.h"

GW_DEFINE_TYPE(DoubleTheReward) {
  t.field("rewardPannel", &DoubleTheReward::rewardPannel);
  t.method("DoubleRewaredWatchvideo", &DoubleTheReward::DoubleRewaredWatchvideo);
}

void DoubleTheReward::setButtonInteractable(bool interactable) {
  engine::SceneObject* child = rewardPannel ? rewardPannel->child(12) : nullptr;
  if (engine::Button* button = child ? child->getComponent<engine::Button>() : nullptr) {
    button->interactable = interactable;
  }
}

void DoubleTheReward::firstFrame() {
  rewardPannel = engine::findObject("RewardPannel");
  setButtonInteractable(true);
}

void DoubleTheReward::frame() {
  if (engine::SceneObject* child = rewardPannel ? rewardPannel->child(12) : nullptr) {
    child->setActive(AdManager::rewardedVideoLoaded());
  }
}

void DoubleTheReward::DoubleRewaredWatchvideo() {
  if (AdManager* ads = AdManager::Instance()) {
    ads->DisplayDoubleRewardedVideo();
    // Also covers a press that found no video loaded, where the display call itself requests none.
    ads->RequestRewardBasedVideo();
  }
  // Applies without a manager too, so the press is used up either way.
  setButtonInteractable(false);
}
