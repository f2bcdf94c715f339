/*
 * Check looks for a wall on either side of a falling player, stores the side, the run direction
 * and a zeroed timer, and then switches the player's status. Movement works from those stored
 * values: it handles the wall jump, ends the run and moves the player along the wall.
 */
#include "game/player/modular/wallrun_movement.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/physics/queries.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_input.h"
#include "game/player/modular/player_movement_core.h"

GW_DEFINE_TYPE(WallrunMovement) {
  t.base<MovementType>();
  t.field("wallrunLayer", &WallrunMovement::wallrunLayer);
  t.field("wallrunMinimum", &WallrunMovement::wallrunMinimum);
  t.field("wallrunTime", &WallrunMovement::wallrunTime);
  t.field("wallDir", &WallrunMovement::wallDir);
}

void WallrunMovement::Check(bool canInteract) {
  if (!canInteract || !player || !movement || player->grounded() || movement->moveDirection.y >= 0) return;
  int side = 0;
  // The right side is tried first, so between two walls the player runs on the right one.
  if (player->hasWallToSide(1, wallrunLayer)) {
    side = 1;
  } else if (player->hasWallToSide(-1, wallrunLayer)) {
    side = -1;
  } else {
    return;
  }
  const engine::Transform& t = transform();
  const engine::Vec3 dir = t.right() * static_cast<float>(side);
  engine::RaycastHit hit;
  if (!engine::physics::raycast(t.position() + dir * player->info.radius, dir, &hit, player->info.halfradius,
                                wallrunLayer)) {
    return;
  }
  wallrunTime = 0;
  wallDir = side;
  // A wall on the right along +x has normal (-1, 0, 0); its cross product with up is (0, 0, -1),
  // and times -1 that gives (0, 0, 1), forward.
  wallNormal = glm::cross(hit.normal, engine::vec3::up) * static_cast<float>(-side);
  // Enter the run once a wall is found (the detection alone would leave the player falling).
  player->ChangeStatus(changeTo);
}

void WallrunMovement::Movement() {
  if (!player || !movement || !playerInput) return;
  const float f = std::max(playerInput->input().y, 0.0f);
  if (playerInput->Jump() && wallrunTime > wallrunMinimum) {
    wallrunTime = 0;
    const engine::Vec3 n = engine::normalizedOrZero(wallNormal);
    // The same cross product turns the run direction back into the way off the wall: (0, 0, 1)
    // with wallDir 1 gives (-1, 0, 0).
    const engine::Vec3 away = glm::cross(n, engine::vec3::up) * static_cast<float>(wallDir);
    const engine::Vec3 dir = engine::normalizedOrZero(away * (f + 0.5f) + n * f * 1.5f + engine::vec3::up * (f + 0.5f));
    movement->Jump(dir, f + 1);
    playerInput->ResetJump();
    player->ChangeStatus(Status::walking);
  }
  if (!player->hasWallToSide(wallDir, wallrunLayer) || movement->grounded) player->ChangeStatus(Status::walking);
  // With f at 0.5 the first factor is 0.5 + 0.125 = 0.625; halfway to wallrunMinimum the ramp
  // halves it.
  const float g = ((1 - f) + f * 0.25f) * engine::lerp(0.0f, 1.0f, wallrunTime / wallrunMinimum);
  movement->Move(wallNormal * f, movement->runSpeed, g);
  wallrunTime += engine::deltaTime();
}
