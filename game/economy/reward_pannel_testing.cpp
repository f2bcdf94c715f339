/*
 * Swaps two children of the canvas according to the shared flag a. While it is raised, frame()
 * repeats the swap each time it runs, and rewardPannelDeactive() lowers it and swaps them back.
 */
#include "game/economy/reward_pannel_testing.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "game/economy/ad_manager.h"
#include "game/economy/bonus_coin_pannel_opener.h"
#include "game/economy/canvas_child.h"

GW_DEFINE_TYPE(RewardPannelTesting) {
  t.field("rewardpannelobject", &RewardPannelTesting::rewardpannelobject);
  t.method("rewardPannelDeactive", &RewardPannelTesting::rewardPannelDeactive);
}

void RewardPannelTesting::firstFrame() { rewardpannelobject = engine::findObject("Canvas"); }

void RewardPannelTesting::frame() {
  if (!a) return;
  setCanvasChild(rewardpannelobject, 4, true);
  setCanvasChild(rewardpannelobject, 1, false);
}

void RewardPannelTesting::rewardPannelDeactive() {
  if (BonusCoinPannelOpener::bossKilled) BonusCoinPannelOpener::BonusCoinPannel = true;
  // Has to be lowered here, or the next frame() would show the reward panel again and hide the
  // main frame.
  a = false;
  setCanvasChild(rewardpannelobject, 4, false);
  setCanvasChild(rewardpannelobject, 1, true);
  if (AdManager* ads = AdManager::Instance()) ads->destroyBanner();
}
