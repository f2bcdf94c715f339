#include "game/player/modular/ladder_movement.h"

#include "engine/core/builder.h"
#include "engine/core/transform.h"
#include "engine/physics/queries.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_input.h"
#include "game/player/modular/player_movement_core.h"

GW_DEFINE_TYPE(LadderMovement) {
  t.base<MovementType>();
  t.field("ladderLayer", &LadderMovement::ladderLayer);
}

void LadderMovement::Check(bool canInteract) {
  if (!player) return;
  const engine::Transform& t = transform();
  const float reach = player->info.radius + 0.125f;
  const engine::Vec3 side = t.right() * player->info.halfradius;
  engine::RaycastHit middle;
  if (!engine::physics::raycast(t.position(), t.forward(), &middle, reach, ladderLayer) ||
      !engine::physics::raycast(t.position() + side, t.forward(), nullptr, reach, ladderLayer) ||
      !engine::physics::raycast(t.position() - side, t.forward(), nullptr, reach, ladderLayer)) {
    return;
  }
  // Only the front face counts: its normal is the ladder's forward axis (to rounding: the face normal
  // and the axis come out of the same rotation by different sums).
  if (!middle.transform || glm::dot(middle.normal, middle.transform->forward()) < 0.9999f) return;
  ladderNormal = -middle.normal;
  // Get on once a ladder is found: from the ground only when pushing towards it (backing off at the
  // bottom must not get straight back on), in the air once falling or standing (not right after a jump
  // off it).
  if (player->status == changeTo || !canInteract || !movement || !playerInput) return;
  if (movement->grounded && playerInput->input().y <= 0) return;
  player->ChangeStatus(changeTo);
}

void LadderMovement::Movement() {
  if (!player || !movement || !playerInput) return;
  const engine::Vec3 side = engine::normalizedOrZero(glm::cross(engine::vec3::up, ladderNormal));
  const engine::Vec2 in = playerInput->input();
  const float climb = in.y * movement->walkSpeed;
  if (playerInput->Jump()) {
    movement->Jump(engine::normalizedOrZero(2.0f * engine::vec3::up - ladderNormal), 1);
    playerInput->ResetJump();
    player->ChangeStatus(Status::walking);
  }
  if (!player->hasObjectInfront(0.05f, ladderLayer) || (climb < -0.02f && movement->grounded)) {
    player->ChangeStatus(Status::walking);
    movement->ForceMove({ladderNormal.x, 0.25f, ladderNormal.z}, movement->walkSpeed, 0.25f, true);
    return;
  }
  movement->Move({in.x * side.x, climb, in.x * side.z}, 1, 0);
}
