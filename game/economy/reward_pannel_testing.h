#pragma once
// Opens the reward panel ("Canvas" child 4, over the hidden main menu frame, child 1) while a finished
// level's flag `a` is raised, and closes it on its button: the main frame comes back, the banner goes,
// and after a boss level the boss bonus panel is asked for.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class SceneObject;
}

class RewardPannelTesting : public engine::Component {
 public:
  GW_REFLECT(RewardPannelTesting);

  // Raised with RewardPannel::oneTimeUpdateBool when a level ends; lowered when the panel is closed.
  static inline engine::Static<bool> a{false};

  engine::Ref<engine::SceneObject> rewardpannelobject;

  void firstFrame() override;
  void frame() override;

  void rewardPannelDeactive();
};
