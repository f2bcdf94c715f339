#pragma once
// The free-gun panel ("Canvas" child 14): open while the gun-unlock video's flag is raised, closed by
// its button.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class SceneObject;
}

class GunRewardPannel : public engine::Component {
 public:
  GW_REFLECT(GunRewardPannel);

  // Raised when the gun-unlock video pays.
  static inline engine::Static<bool> freeGunPannel{false};

  engine::Ref<engine::SceneObject> pannelObject;

  void firstFrame() override;
  void frame() override;

  void GunRewardPannelDeactivate();
};
