/*
 * Switches one child of a canvas, found by its position, so the child order matters.
 */
#include "game/level/hud_children.h"

#include "engine/core/scene_object.h"

namespace hud {

void setChildActive(const engine::Ref<engine::SceneObject>& canvas, size_t index, bool active) {
  if (!canvas) return;
  if (engine::SceneObject* child = canvas->child(index)) child->setActive(active);
}

}  // namespace hud
