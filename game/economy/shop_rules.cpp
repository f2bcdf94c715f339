/*
 * Holds the steps around a purchase; the buyer itself takes the coins and raises the stock between
 * affordable() and endPurchase().
 */
#include "game/economy/shop_rules.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type.h"
#include "game/economy/persistable_so.h"
#include "game/economy/player_pref_manager.h"

engine::Component* findButtonSystem(const engine::SceneObject& object, bool searchParents) {
  // Without searchParents the step yields null, so the loop ends after the object itself.
  for (const engine::SceneObject* o = &object; o; o = searchParents ? o->parent() : nullptr) {
    for (const auto& c : o->components()) {
      if (c->type() && c->type()->name == "UIButtonSystem") return c.get();
    }
  }
  return nullptr;
}

void refusePurchase(const engine::Ref<engine::Component>& buttonSystem, const char* box) {
  engine::log::debug("play game to earn more coin or watch video to earn gold ");
  if (buttonSystem) engine::invokeMethod(*buttonSystem, box);
}

// For a price of 1000, a balance of 1000 is refused and 1001 is accepted, leaving 1 coin.
bool affordable(int price) { return price < PlayerPrefManager::coins; }

void endPurchase(bool bought) {
  PlayerPrefManager::UpdateCoin();
  if (bought) PersistableSO::SaveAll();
}
