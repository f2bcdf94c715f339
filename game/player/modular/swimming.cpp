/*
 * Moves the player through water in two modes that share the list of water volumes kept by
 * SurfaceSwimmingMovement. Each volume adds itself to that list when the player enters and then
 * only switches its flag. The surface mode's Check() reads those flags and the height above the
 * floating level to switch between walking, surface and underwater swimming. The underwater mode
 * borrows the camera found by the surface mode and, by itself, only ends in walking.
 */
#include "game/player/modular/swimming.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "game/player/camera_movement.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_input.h"
#include "game/player/modular/player_movement_core.h"

GW_ENUM_NAMES(WaterHelper::WaterType, {{"top", 0}, {"underwater", 1}});

GW_DEFINE_TYPE(WaterHelper) { t.field("type", &WaterHelper::type); }

GW_DEFINE_TYPE(SurfaceSwimmingMovement) {
  t.base<MovementType>();
  t.field("topWaterLayer", &SurfaceSwimmingMovement::topWaterLayer);
}

GW_DEFINE_TYPE(UnderwaterSwimmingMovement) { t.base<MovementType>(); }

void WaterHelper::triggerEntered(engine::Collider& other) {
  player = other.object().getComponent<PlayerController>();
  swimming = player ? player->GetSwimmingMovement() : nullptr;
  if (!player || !swimming) return;
  // The flag is set before the volume is listed, so CheckWater() counts it from the start.
  playerInWater = true;
  swimming->AddWaterHelper(this);
}

void WaterHelper::triggerStayed(engine::Collider& /*other*/) {
  if (swimming) playerInWater = true;
}

void WaterHelper::triggerExited(engine::Collider& /*other*/) {
  if (swimming) playerInWater = false;
}

bool SurfaceSwimmingMovement::CheckWater(WaterHelper::WaterType type) const {
  return std::any_of(waterHelpers.begin(), waterHelpers.end(), [type](const engine::Ref<WaterHelper>& w) {
    return w && w->type == type && w->PlayerIsInWater();
  });
}

void SurfaceSwimmingMovement::AddWaterHelper(WaterHelper* help) {
  // Leaving a volume does not take it off the list, so entering it again must not add it twice.
  if (!WaterAlreadyAdded(help)) waterHelpers.emplace_back(help);
}

bool SurfaceSwimmingMovement::WaterAlreadyAdded(const WaterHelper* check) const {
  return std::any_of(waterHelpers.begin(), waterHelpers.end(),
                     [check](const engine::Ref<WaterHelper>& w) { return w.get() == check; });
}

void SurfaceSwimmingMovement::StartSwim() {
  if (!player) return;
  player->Crouch(false);
  // Jumping out has to be earned anew on each swim: Movement() sets this again once the body is
  // low enough in the water.
  canJumpOutOfWater = false;
  treadTime = 0;
  player->ChangeStatus(changeTo);  // into the water: the surface mode takes over
}

void SurfaceSwimmingMovement::EndSwim() {
  // Stands up where there is room and crouches otherwise.
  if (player && !player->Uncrouch()) player->Crouch(true);
}

bool SurfaceSwimmingMovement::CanSwimUnderwater() const { return underwater && underwater->enabled(); }

float SurfaceSwimmingMovement::getWaterLevel() const {
  const engine::Vec3 pos = transform().position();
  engine::RaycastHit hit;
  const float h = player ? player->info.height : 2.0f;
  // The ray starts one body height above the player and points down, so it can meet the surface
  // from above even when the player is a little under it.
  if (engine::physics::raycast(pos + engine::vec3::up * h, -engine::vec3::up, &hit, engine::kInfinity, topWaterLayer,
                               engine::TriggerHits::Collide)) {
    // This is the height at which the player's position floats, a quarter of the body height below
    // the surface: with height 2 and the surface at 10 it is 9.5.
    return hit.point.y - (player ? player->info.halfheight : 1.0f) * 0.5f;
  }
  // With no surface found the level is the player's own height, which makes depth() 0.
  return pos.y;
}

// Positive above the floating level and negative below it, despite the name.
float SurfaceSwimmingMovement::depth() const { return transform().position().y - getWaterLevel(); }

void SurfaceSwimmingMovement::PlayerStatusChange(Status status) {
  MovementType::PlayerStatusChange(status);
  // These links are refreshed on each status change; until the first one CanSwimUnderwater() is
  // false.
  underwater = getComponent<UnderwaterSwimmingMovement>();
  CameraMovement* cam = object().getComponentInChildren<CameraMovement>();
  cameraMovement = cam ? &cam->transform() : nullptr;
}

void SurfaceSwimmingMovement::Check(bool /*canInteract*/) {
  if (!player || !movement) return;
  if (waterHelpers.empty()) {
    if (player->status == changeTo) player->ChangeStatus(Status::walking);
    return;
  }
  if (!onWaterSurface()) {
    // Out of the surface band, deep water wins if the underwater mode is enabled; otherwise a
    // surface swim falls back to walking.
    if (isInWater() && CanSwimUnderwater()) {
      player->ChangeStatus(Status::underwaterSwimming);
    } else if (player->status == changeTo) {
      player->ChangeStatus(Status::walking);
    }
    return;
  }
  const float d = depth();
  engine::log::debug(std::to_string(d));
  const float vy = movement->Velocity().y;
  if (player->status != changeTo) {
    // A player moving upwards is not caught here, so a jump out of the water is not cancelled on
    // its way up.
    if (d <= 0.1f && vy <= 0) {
      StartSwim();
      return;
    }
    // Coming up from below, the swimmer is taken over on reaching the floating level while rising
    // or level.
    if (d >= 0 && player->status == Status::underwaterSwimming && vy >= 0) StartSwim();
  }
  // Feet on the ground near or above the floating level mean the player can wade, so the swim
  // ends.
  if (player->status == changeTo && d >= -0.1f && movement->grounded) EndSwim();
}

void SurfaceSwimmingMovement::Movement() {
  if (!player || !movement || !playerInput) return;
  const float d = depth();
  const engine::Vec2 in = playerInput->input();
  const engine::Vec3 m = transform().transformDirection({in.x, 0, in.y}) * 2.0f;
  treadTime = engine::pingPong(treadTime + engine::deltaTime(), glm::dot(m, m) < 0.02f ? 0.5f : 0.25f);
  const float c = player->crouchHeight * 0.5f;
  // Elevate lifts the swimmer until it is c above the floating level and then jumps. With
  // crouchHeight 1 that happens 0.5 above it.
  if (d < c) canJumpOutOfWater = true;
  const float elevate = playerInput->elevate();
  float y = 0;
  if (elevate >= 0.02f && canJumpOutOfWater) {
    if (d >= c) {
      movement->Jump(engine::vec3::up, 1);
      EndSwim();
      y = m.y;
    } else {
      y = 1;
    }
  } else if (elevate <= -0.02f) {
    y = -1;
  } else {
    const float lookY = cameraMovement ? cameraMovement->forward().y : 0.0f;
    // Swimming forward dives only when the view points down far enough: a look of -0.833 gives
    // -0.5, a level one gives 0.333 and is cut to 0. Without a dive, treadTime supplies the gentle
    // lift.
    y = std::min((lookY + 0.333f) * in.y, 0.0f);
    if (!(y <= -0.02f) || !CanSwimUnderwater()) y = treadTime;
  }
  // Above the floating level part of gravity pulls the body back, about 0.24 of it at 0.5 above,
  // and y is then ignored. At the level or just below it gravity is 0 and y is the vertical speed.
  movement->Move({m.x, y, m.z}, 1, std::max(std::sin(d) * 0.5f, 0.0f));
}

void UnderwaterSwimmingMovement::Registered() { swimming = getComponent<SurfaceSwimmingMovement>(); }

void UnderwaterSwimmingMovement::Movement() {
  if (!movement || !playerInput || !swimming) return;
  const engine::Transform* cam = swimming->cameraMovement.get();
  const engine::Vec2 in = playerInput->input();
  const engine::Vec3 local{in.x, 0, in.y};
  const engine::Vec3 look = cam ? cam->transformDirection(local) : transform().transformDirection(local);
  // The clamp keeps looking along the view and elevating together from adding up to more than 2
  // units per second.
  movement->Move(engine::clampLength(look * 2.0f + engine::vec3::up * playerInput->elevate(), 2), 1, 0);
}

void UnderwaterSwimmingMovement::Check(bool /*canInteract*/) {
  if (!player || player->status != changeTo) return;
  // Surfacing is handled by SurfaceSwimmingMovement::Check(); this covers only leaving deep water.
  if (!swimming || !swimming->isInWater()) player->ChangeStatus(Status::walking);
}
