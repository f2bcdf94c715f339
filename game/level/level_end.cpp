/*
 * Sets static flags that outlast the scene switch, so the main menu can read them once the level
 * is gone.
 */
#include "game/level/level_end.h"

#include "engine/content/scene_manager.h"
#include "engine/core/runtime.h"
#include "game/economy/reward_pannel.h"
#include "game/economy/reward_pannel_testing.h"

void raiseRewardFlags() {
  RewardPannel::oneTimeUpdateBool = true;
  RewardPannelTesting::a = true;
}

void returnToMainMenu() { engine::Runtime::current().service<engine::SceneManager>().loadScene(kMainMenuScene); }
