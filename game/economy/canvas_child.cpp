/*
 * Checks both the canvas and the child, so callers can pass a canvas their lookup did not find.
 */
#include "game/economy/canvas_child.h"

#include "engine/core/scene_object.h"

void setCanvasChild(const engine::Ref<engine::SceneObject>& canvas, size_t index, bool active) {
  if (!canvas) return;
  if (engine::SceneObject* child = canvas->child(index)) child->setActive(active);
}
