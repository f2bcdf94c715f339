#pragma once
// The menu's gold exchange: 10 gold (`goldValue`) become 1000 coins. With less gold nothing changes
// and the player is told to play or watch a video; with a negative balance nothing changes either.
// Both balances are saved in every case. Too little gold opens the menu's not-enough-gold box.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class redemeGold : public engine::Component {
 public:
  GW_REFLECT(redemeGold);

  int goldValue = 10;
  engine::Ref<engine::Component> uibutton;  // the UIButtonSystem on the same object, when created

  void created() override;
  void RedemeGold();
};
