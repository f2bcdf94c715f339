#include "game/player/player_types.h"

#include "engine/core/builder.h"
#include "game/player/camera_adjust.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_movement.h"
#include "game/player/player_health.h"
#include "game/player/player_movement.h"
#include "game/player/player_stats.h"

void registerPlayerTypes() {
  engine::registerType<PlayerMovement>();
  engine::registerType<CameraController>();
  engine::registerType<CameraMovement>();
  engine::registerType<CameraAdjust>();
  engine::registerType<PlayerHealth>();
  engine::registerType<PlayerStats>();
}
