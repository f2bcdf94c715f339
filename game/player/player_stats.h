#pragma once
// The player's statistics of the modular player. Rounds counts the waves started: the wave spawner adds
// one as each wave begins.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

class PlayerStats : public engine::Component {
 public:
  GW_REFLECT(PlayerStats);

  static inline engine::Static<int> Rounds{0};
};
