/*
 * A null player yields null, so the result of a failed lookup can be passed straight in.
 */
#include "game/player/camera_shake.h"

#include "engine/core/scene_object.h"
#include "game/player/camera_controller.h"

CameraController* shakenCamera(engine::SceneObject* player) {
  return player ? player->getComponentInChildren<CameraController>() : nullptr;
}
