#pragma once
// The main menu as the reward chain sees it: "Canvas" with its 15 children (1 the main frame, 4 the
// reward panel, 13 the boss bonus panel, 14 the free-gun panel) and the components that open them;
// inside the reward panel "RewardPannel" with its 13 children (stars 1-3, the texts at 4, decorations
// 5-10, the double-reward button at 12).
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/bonus_coin_pannel_opener.h"
#include "game/economy/double_the_reward.h"
#include "game/economy/gun_reward_pannel.h"
#include "game/economy/redeme_gold.h"
#include "game/economy/reward_pannel.h"
#include "game/economy/reward_pannel_testing.h"

namespace gwtest {

struct MenuRig {
  MenuRig() {
    canvas = &engine::SceneObject::create("Canvas");
    for (int i = 0; i < 15; ++i) {
      engine::SceneObject& child = engine::SceneObject::create("Child" + std::to_string(i), canvas);
      if (i == 4 || i == 13 || i == 14) child.setActive(false);
    }
    opener = &canvas->addComponent<RewardPannelTesting>();
    bonus = &canvas->addComponent<BonusCoinPannelOpener>();
    gunPanel = &canvas->addComponent<GunRewardPannel>();
    exchange = &canvas->addComponent<redemeGold>();

    engine::SceneObject& root = *canvas->child(4);
    panel = &engine::SceneObject::create("RewardPannel", &root);
    for (int i = 0; i < 13; ++i) {
      engine::SceneObject& child = engine::SceneObject::create("Panel" + std::to_string(i), panel);
      if ((i >= 1 && i <= 3) || (i >= 5 && i <= 10)) child.setActive(false);
    }
    engine::SceneObject& texts = *panel->child(4);
    score = &engine::SceneObject::create("Score", &texts).addComponent<engine::Text>();
    star = &engine::SceneObject::create("StarBonus", &texts).addComponent<engine::Text>();
    total = &engine::SceneObject::create("Total", &texts).addComponent<engine::Text>();
    doubleButton = &panel->child(12)->addComponent<engine::Button>();
    reward = &root.addComponent<RewardPannel>();
    reward->Scoretext = score;
    reward->starText = star;
    reward->totalMoneyEarnText = total;
    doubler = &root.addComponent<DoubleTheReward>();
  }

  bool open(size_t index) const { return canvas->child(index)->activeSelf(); }
  int starsShown() const {
    int n = 0;
    for (size_t i = 1; i <= 3; ++i) n += panel->child(i)->activeSelf() ? 1 : 0;
    return n;
  }

  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::Text* score = nullptr;
  engine::Text* star = nullptr;
  engine::Text* total = nullptr;
  engine::Button* doubleButton = nullptr;
  RewardPannel* reward = nullptr;
  DoubleTheReward* doubler = nullptr;
  RewardPannelTesting* opener = nullptr;
  BonusCoinPannelOpener* bonus = nullptr;
  GunRewardPannel* gunPanel = nullptr;
  redemeGold* exchange = nullptr;
};

}  // namespace gwtest
