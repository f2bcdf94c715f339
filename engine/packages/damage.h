#pragma once
// How the packages' weapons hurt what they hit. The game routes the damage to its own damage
// interface by setting the handler once at start-up; without one, hits hurt nothing but enemy-AI agents.
#include <functional>

namespace engine {

class SceneObject;

using DamageHandler = std::function<void(SceneObject& target, float amount)>;
void setDamageHandler(DamageHandler handler);
// Passes the damage to the handler, if one is set.
void applyDamage(SceneObject& target, float amount);

}  // namespace engine
