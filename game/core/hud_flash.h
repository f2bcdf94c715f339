#pragma once
// HUD images that enemy blows flash, addressed by child index of "Hud Canvas".
#include <cstddef>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

inline constexpr size_t kSpecialAttackImage = 13;
inline constexpr size_t kDamageImage = 14;

// Shows or hides a child of the HUD; nothing happens without the HUD or the child.
void setHudChild(const engine::Ref<engine::SceneObject>& hudCanvas, size_t index, bool active);
// Activates the HUD child at once and deactivates it `seconds` later.
engine::Routine flashHudChild(engine::Ref<engine::SceneObject> hudCanvas, size_t index, float seconds);
