#pragma once
// What ends a level, as the folders below the level flow see it: the game manager (game/level) is one.
// The wave spawner keeps a reference to it and reports the last wave cleared through it, without
// knowing the level flow behind it.
#include "engine/core/component.h"

class LevelOutcome : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LevelOutcome";

  // The level is won: the next level is stored as reached and the main menu follows.
  virtual void WinLevel() = 0;
};
