#pragma once
// Menu panels addressed by child index of a canvas ("Canvas" child 4 is the reward panel...).
#include <cstddef>

#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}

// Shows or hides a child of `canvas`; nothing happens without the canvas or the child.
void setCanvasChild(const engine::Ref<engine::SceneObject>& canvas, size_t index, bool active);
