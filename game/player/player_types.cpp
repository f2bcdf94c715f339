#include "game/player/player_types.h"

#include "engine/core/builder.h"
#include "engine/core/statics.h"
#include "game/player/camera_adjust.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_movement.h"
#include "game/player/player_health.h"
#include "game/player/player_movement.h"

void registerPlayerTypes() {
  engine::registerType<PlayerMovement>();
  engine::registerType<CameraController>();
  engine::registerType<CameraMovement>();
  engine::registerType<CameraAdjust>();
  engine::registerType<PlayerHealth>();
  engine::statics::addReset([] {
    PlayerMovement::moveDirSide = engine::vec3::zero;
    PlayerMovement::moveDirForward = engine::vec3::zero;
  });
}
