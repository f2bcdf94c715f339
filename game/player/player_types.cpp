/*
 * Registers the player types with the engine, one call per type and with no condition, so a single
 * call to registerPlayerTypes covers both player stacks. PlayerMovement and PlayerMovementCore are
 * separate types, one for each stack. A new type needs its header included above and a line of its
 * own in the list.
 */
#include "game/player/player_types.h"

#include "engine/core/builder.h"
#include "game/player/camera_adjust.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_movement.h"
#include "game/player/flash_light.h"
#include "game/player/force.h"
#include "game/player/health_pack.h"
#include "game/player/modular/camera_motion.h"
#include "game/player/modular/interpolation.h"
#include "game/player/modular/ladder_movement.h"
#include "game/player/modular/ledge_movement.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_movement_core.h"
#include "game/player/modular/sliding_movement.h"
#include "game/player/modular/swimming.h"
#include "game/player/modular/teleport_back_helper.h"
#include "game/player/modular/vault_movement.h"
#include "game/player/modular/wallrun_movement.h"
#include "game/player/overlay_adjuster.h"
#include "game/player/player_health.h"
#include "game/player/player_movement.h"
#include "game/player/player_stats.h"
#include "game/player/vibrating.h"

void registerPlayerTypes() {
  engine::registerType<PlayerMovement>();
  engine::registerType<CameraController>();
  engine::registerType<CameraMovement>();
  // OverlayAdjuster keeps a vector of CameraAdjust and registers it as a field, so both types
  // belong in this list.
  engine::registerType<CameraAdjust>();
  engine::registerType<OverlayAdjuster>();
  engine::registerType<PlayerHealth>();
  engine::registerType<HealthPack>();
  engine::registerType<HealthBooster>();
  engine::registerType<FlashLight>();
  engine::registerType<Vibrating>();
  engine::registerType<Force>();
  // The modular player.
  engine::registerType<InterpolationController>();
  engine::registerType<InterpolatedTransform>();
  engine::registerType<InterpolatedTransformFull>();
  engine::registerType<InterpolatedTransformUpdater>();
  engine::registerType<TeleportBackHelper>();
  engine::registerType<AnimateFOV>();
  engine::registerType<AnimateLean>();
  engine::registerType<AnimateCameraLevel>();
  engine::registerType<PlayerController>();
  engine::registerType<PlayerMovementCore>();
  // PlayerInput has no include of its own here; its declaration arrives through another of the
  // headers above.
  engine::registerType<PlayerInput>();
  engine::registerType<PlayerStats>();
  // WallrunMovement names MovementType as its base in its own type definition, and that base is
  // not registered in this list.
  engine::registerType<WallrunMovement>();
  engine::registerType<VaultMovement>();
  engine::registerType<SlidingMovement>();
  engine::registerType<LadderMovement>();
  engine::registerType<GrabLedgeMovement>();
  engine::registerType<ClimbLedgeMovement>();
  engine::registerType<WaterHelper>();
  engine::registerType<SurfaceSwimmingMovement>();
  engine::registerType<UnderwaterSwimmingMovement>();
}
