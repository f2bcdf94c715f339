#pragma once
// The player's statistics of the modular player. Rounds counts the waves started in this scene: the
// wave spawner adds one as each wave begins, and the player's first frame starts it from 0.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

class PlayerSettingsDataAssets;

class PlayerStats : public engine::Component {
 public:
  GW_REFLECT(PlayerStats);

  PlayerSettingsDataAssets* startingHealth = nullptr;  // the settings asset; not read here
  static inline engine::Static<int> Rounds{0};

  void firstFrame() override { Rounds = 0; }
};
