#pragma once
// What the shop does when the coins do not reach a price: it logs the refusal and opens the menu's
// not-enough-coins box. The shop sits below the menus, so it reaches the menu's button system by name
// at run time, as a button does.
#include "engine/core/handle.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

// The main menu's button system ("UIButtonSystem") on `object` or, with `searchParents`, on its
// nearest ancestor that has one; null when there is none.
engine::Component* findButtonSystem(const engine::SceneObject& object, bool searchParents);

// Logs "play game to earn more coin or watch video to earn gold " and calls the button system's
// showMessagebox (skipped without one).
void refusePurchase(const engine::Ref<engine::Component>& buttonSystem);

// A price is affordable only when the balance is strictly greater than it.
bool affordable(int price);
