#pragma once
// Sits next to the GameManager on a boss level; the boss's death notification calls bossDead, which
// adds the boss's score, marks the boss bonus and wins the level.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class GameManager;

class BossKilled : public engine::Component {
 public:
  GW_REFLECT(BossKilled);

  engine::Ref<GameManager> gameManager;
  int scoreValue = 100;

  void firstFrame() override;
  void bossDead();
};
