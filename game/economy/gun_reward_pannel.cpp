#include "game/economy/gun_reward_pannel.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "game/economy/canvas_child.h"

GW_DEFINE_TYPE(GunRewardPannel) {
  t.field("pannelObject", &GunRewardPannel::pannelObject);
  t.method("GunRewardPannelDeactivate", &GunRewardPannel::GunRewardPannelDeactivate);
}

void GunRewardPannel::firstFrame() { pannelObject = engine::findObject("Canvas"); }

// The "Cinematic_whoosh_with_hit" of each opening joins here once the game has its audio manager.
void GunRewardPannel::frame() {
  if (freeGunPannel) setCanvasChild(pannelObject, 14, true);
}

void GunRewardPannel::GunRewardPannelDeactivate() {
  setCanvasChild(pannelObject, 14, false);
  freeGunPannel = false;
}
