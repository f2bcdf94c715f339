#pragma once
// The reward panel's double-reward offer: the button on "RewardPannel" child 12 is shown exactly while
// a rewarded video is ready, and can be pressed once per panel. The video, once it pays, adds twice the
// level's total to the coins (the ad manager's grant).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class DoubleTheReward : public engine::Component {
 public:
  GW_REFLECT(DoubleTheReward);

  engine::Ref<engine::SceneObject> rewardPannel;

  void firstFrame() override;
  void frame() override;

  void DoubleRewaredWatchvideo();

 private:
  void setButtonInteractable(bool interactable);
};
