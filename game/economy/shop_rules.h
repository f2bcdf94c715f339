#pragma once
// What every purchase of the shop shares: the price paid only with more coins than it; a refusal
// logged and shown in the menu's not-enough-coins box; the balance saved after every press, and the
// persisted assets too when something was bought. The shop sits below the menus, so it reaches the
// menu's button system by name at run time, as a button does.
#include "engine/core/handle.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

// The main menu's button system ("UIButtonSystem") on `object` or, with `searchParents`, on its
// nearest ancestor that has one; null when there is none.
engine::Component* findButtonSystem(const engine::SceneObject& object, bool searchParents);

// Logs "play game to earn more coin or watch video to earn gold " and opens a box of the button system
// (skipped without one): the not-enough-coins box ("showMessagebox") or another it names.
void refusePurchase(const engine::Ref<engine::Component>& buttonSystem, const char* box = "showMessagebox");

// A price is affordable only when the balance is strictly greater than it.
bool affordable(int price);

// Saves the coin balance, and the assets of every live persister when `bought`: a game killed in the
// menu must not keep the coins paid and lose what they bought.
void endPurchase(bool bought);
