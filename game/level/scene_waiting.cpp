/*
 * Starts a single routine on the first frame; it sleeps, then asks the scene manager service for
 * the next scene by name.
 */
#include "game/level/scene_waiting.h"

#include "engine/content/scene_manager.h"
#include "engine/core/builder.h"
#include "engine/core/runtime.h"

GW_DEFINE_TYPE(sceneWaiting) {}

void sceneWaiting::firstFrame() { startRoutine(OpenMainAfterWait()); }

engine::Routine sceneWaiting::OpenMainAfterWait() {
  co_await engine::seconds(6);
  engine::Runtime::current().service<engine::SceneManager>().loadScene("Main");
}
