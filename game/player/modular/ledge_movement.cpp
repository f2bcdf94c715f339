/*
 * Lets the player hang from a ledge and climb onto it, using two modes that share one target
 * point. The grab mode's Check finds the ledge with three rays, stores pushFrom and switches the
 * status; its Movement handles the jump off. The climb mode has no Check of its own and is entered
 * from the grab mode, whose pushFrom it reads each physics step.
 */
#include "game/player/modular/ledge_movement.h"

#include "engine/core/builder.h"
#include "engine/core/transform.h"
#include "engine/physics/queries.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_input.h"
#include "game/player/modular/player_movement_core.h"

GW_DEFINE_TYPE(GrabLedgeMovement) {
  t.base<MovementType>();
  t.field("ledgeLayer", &GrabLedgeMovement::ledgeLayer);
  t.field("canGrabLedge", &GrabLedgeMovement::canGrabLedge);
}

GW_DEFINE_TYPE(ClimbLedgeMovement) { t.base<MovementType>(); }

void GrabLedgeMovement::Check(bool canInteract) {
  if (!player || !movement || !playerInput) return;
  if (player->status == changeTo) {
    // Cleared while hanging, so a player who lets go cannot grab again until grounded or moving
    // upwards.
    canGrabLedge = false;
    if (playerInput->down().y == -1) {
      player->ChangeStatus(Status::walking);
    } else if (playerInput->raw().y > 0) {
      // Pushing forward while hanging climbs the ledge.
      player->ChangeStatus(Status::climbingLedge);
    }
    return;
  }
  if (movement->grounded || movement->moveDirection.y > 0) {
    canGrabLedge = true;
  } else if (!canGrabLedge) {
    return;
  }
  if (!(movement->grounded || movement->moveDirection.y < 0) || !canInteract) return;
  const engine::Transform& t = transform();
  const PlayerInfo& info = player->info;
  // The rays slope down by about 27 degrees to meet the ledge from above. For height 2 and radius
  // 0.5 they start 0.67 above the position and 0.25 ahead, spaced 0.25 apart, and reach 0.625.
  const engine::Vec3 dir = t.transformDirection(engine::normalizedOrZero(engine::Vec3{0, -0.5f, 1}));
  const engine::Vec3 o = t.position() + engine::vec3::up * (info.height / 3) + t.forward() * (info.radius * 0.5f);
  const engine::Vec3 side = t.right() * (info.radius * 0.5f);
  const float reach = info.radius + 0.125f;
  engine::RaycastHit middle;
  if (!engine::physics::raycast(o, dir, &middle, reach, ledgeLayer) ||
      !engine::physics::raycast(o + side, dir, nullptr, reach, ledgeLayer) ||
      !engine::physics::raycast(o - side, dir, nullptr, reach, ledgeLayer)) {
    return;
  }
  // The target lies one unit ahead at the height of the hit: for an upright, unscaled player at
  // height 3 and a hit at 3.5, y is 0.5 and pushFrom is at 3.5.
  const float y = t.inverseTransformPoint(middle.point).y;
  pushFrom = t.position() + t.transformDirection({0, y, 1});
  // Hang on the ledge once it is found; only a falling player grabs (a grounded one walks on).
  if (!movement->grounded) player->ChangeStatus(changeTo);
}

void GrabLedgeMovement::Movement() {
  if (!player || !movement || !playerInput) return;
  // Jumping counts only without forward input, since pushing forward makes Check start the climb.
  if (playerInput->Jump() && playerInput->raw().y <= 0) {
    movement->Jump(engine::normalizedOrZero(engine::vec3::up - transform().forward()), 1);
    playerInput->ResetJump();
    player->ChangeStatus(Status::walking);
  }
  movement->Move(engine::vec3::zero, 0, 0);
}

void ClimbLedgeMovement::Registered() { grabLedge = getComponent<GrabLedgeMovement>(); }

void ClimbLedgeMovement::Movement() {
  if (!grabLedge || !player || !movement || !playerInput) return;
  const engine::Vec3 d = grabLedge->pushFrom - transform().position();
  // The double cross product gives the upward direction at right angles to d, so the player swings
  // in an arc around pushFrom. With the target 1 ahead and 0.5 up it starts up and slightly back,
  // turns straight up at the target's height, then leans forward over it.
  const engine::Vec3 direction =
      engine::normalizedOrZero(glm::cross(d, engine::normalizedOrZero(glm::cross(engine::vec3::up, d))));
  playerInput->ResetJump();
  movement->Move(direction, movement->runSpeed, 0);
  // Height is ignored, so the climb ends once the player is nearly above the target.
  if (glm::length(engine::Vec2{d.x, d.z}) < 0.125f) player->ChangeStatus(Status::idle);
}
