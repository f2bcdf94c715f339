#pragma once
// The weapon in hand, as the enemies see it: the hand-held gun (game/weapons) is one. An enemy badly
// hurt by the player's shot shows the weapon's after-shot overlay through it.
#include "engine/core/component.h"
#include "engine/core/routine.h"

class WeaponInHand : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WeaponInHand";

  // Shows the weapon's after-shot overlay for a moment; the routine is hosted by the caller.
  virtual engine::Routine AfterShootImage() = 0;
};
