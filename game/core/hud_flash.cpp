/*
 * Switches one HUD child by index, either directly or for a timed flash.
 */
#include "game/core/hud_flash.h"

#include "engine/core/scene_object.h"

void setHudChild(const engine::Ref<engine::SceneObject>& hudCanvas, size_t index, bool active) {
  if (!hudCanvas) return;
  if (engine::SceneObject* child = hudCanvas->child(index)) child->setActive(active);
}

// Takes the reference by value because the coroutine outlives the call. setHudChild tests it again
// after the wait, so a HUD destroyed meanwhile is simply skipped.
engine::Routine flashHudChild(engine::Ref<engine::SceneObject> hudCanvas, size_t index, float seconds) {
  setHudChild(hudCanvas, index, true);
  co_await engine::seconds(seconds);
  setHudChild(hudCanvas, index, false);
}
