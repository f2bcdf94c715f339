#pragma once
// The store page's consumables, counted in the player settings: a health booster, a multi-rocket
// salvo, a stored second chance. Each is bought with more coins than its price (exactly the price is
// refused with the not-enough-coins box), adds 1 to its stock and saves the coin balance and the assets. With rockets
// in stock the multi-rocket button is usable (HaveMultirocketBool raised), also after the stock had
// once run out.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class PlayerSettingsDataAssets;

class PlayerBuying : public engine::Component {
 public:
  GW_REFLECT(PlayerBuying);

  PlayerSettingsDataAssets* playerBuying = nullptr;
  engine::Ref<engine::Component> uibutton;  // the UIButtonSystem on the same object, when created

  void created() override;

  void healthPackBuy();
  void multiRocketBuy();
  void secondChance();
  // Does nothing.
  void Gold() {}

 private:
  void buyOne(int price, int& stock);
};
