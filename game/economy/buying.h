#pragma once
// The buttons of one gun's card in the shop, bound to that gun's description: buy the gun, upgrade
// it, buy 100 reserve rounds. A price is paid only with more coins than it (exactly the price is
// refused). Every press ends with the coin balance saved (and a purchase made with the persisted
// assets saved too, so that a game killed in the menu keeps what it paid for), except an upgrade
// refused because the gun is fully upgraded (level 9), which sets MaximumUpgrade and says so.
//  - buyGuns: silent below 100 coins; shows the not-enough-coins box when the price is too high.
//    Owning the gun already is not checked: a second purchase charges again.
//  - DecreaseCoin (the upgrade): the coin check comes first, so a fully upgraded gun with too few
//    coins shows the box. An upgrade pays upgradeAmount, multiplies it by upgrademultiplyer, adds 4
//    damage, one level, and 0.1 to the critical, reload, accuracy and damage bars (not fire rate).
//  - AmmoReserveBuying: shows the box below 100 coins; silent when the price is too high.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class gunDesDataAsset;

class Buying : public engine::Component {
 public:
  GW_REFLECT(Buying);

  gunDesDataAsset* gunUpdate = nullptr;
  engine::Ref<engine::Component> uibutton;  // the menu's UIButtonSystem among the parents, when created
  int upgrademultiplyer = 2;

  void created() override;

  void buyGuns();
  void DecreaseCoin();
  void AmmoReserveBuying();
};
