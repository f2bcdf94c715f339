#pragma once
// The objective pieces of "Hud Canvas", addressed by child index, and a way to switch one.
#include <cstddef>

#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}

namespace hud {

constexpr size_t kGoalImage = 18;
constexpr size_t kOpenGateButton = 25;
constexpr size_t kObjectiveMessage = 28;

// Sets child `index` of `canvas` active or not; nothing happens without the canvas or the child.
void setChildActive(const engine::Ref<engine::SceneObject>& canvas, size_t index, bool active);

}  // namespace hud
