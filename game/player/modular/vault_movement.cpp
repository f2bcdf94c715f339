/*
 * Carries the player over a low obstacle. Check() probes the obstacle's front, its top, the room
 * above and the way there, and starts the vault only if all of them pass. It then stores the
 * crossing point and direction in vaultHelper, whose local z axis tells Movement() how far across
 * the body is.
 */
#include "game/player/modular/vault_movement.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/queries.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_input.h"
#include "game/player/modular/player_movement_core.h"

GW_DEFINE_TYPE(VaultMovement) {
  t.base<MovementType>();
  t.field("vaultLayer", &VaultMovement::vaultLayer);
}

void VaultMovement::Registered() { vaultHelper = &engine::SceneObject::create("_Vault Helper"); }

void VaultMovement::Check(bool canInteract) {
  if (!canInteract || !player || !movement || !playerInput || player->status == changeTo) return;
  const PlayerInfo& info = player->info;
  const float r = info.radius;
  const float speed = glm::length(engine::clampLength(movement->Velocity(), 16));
  // Faster players start earlier: at speed 8 with radius 0.4 the reach is 0.9, and the cap of 16
  // limits it to 1 plus the radius.
  const float dis = speed * 0.0625f + r;
  if (!player->hasObjectInfront(dis, vaultLayer) || !playerInput->Jump()) return;
  const engine::Transform& t = transform();
  const engine::Vec3 pos = t.position();
  const engine::Vec3 up = engine::vec3::up;
  engine::RaycastHit front, top;
  if (!engine::physics::sphereCast(pos + t.forward() * (r - 0.25f), 0.25f, t.forward(), &front, dis, vaultLayer))
    return;
  // Looks down for a top no higher than halfheight - r above the front hit: 0.6 for height 2 and
  // radius 0.4.
  if (!engine::physics::sphereCast(front.point + up * info.halfheight, r, -up, &top, info.halfheight - r, vaultLayer)) {
    return;
  }
  if (engine::physics::sphereCast(top.point + up * r, r, up, nullptr, info.halfheight)) return;
  const engine::Vec3 v = engine::withoutVertical(top.point + up * r - pos);
  const engine::Vec3 from{pos.x, top.point.y + r, pos.z};
  // The way is tested at the height of the top, from above the player to past the landing point.
  if (engine::physics::sphereCast(from, r * 0.5f, v, nullptr, glm::length(v) + r)) return;
  vaultOver = top.point;
  vaultDir = t.forward();
  if (vaultHelper) {
    vaultHelper->transform().setPosition(vaultOver);
    vaultHelper->transform().setRotation(engine::lookRotation(vaultDir));
  }
  // The capsule is shrunk for the crossing; Movement() restores its height at the end.
  player->setControllerHeight(r);
  player->ChangeStatus(changeTo);
}

void VaultMovement::Movement() {
  if (!player || !movement || !vaultHelper) return;
  const float r = player->info.radius;
  const float h = player->info.height;
  const engine::Vec3 pos = transform().position();
  // Negative before the obstacle's crossing point, positive beyond it.
  const float z = vaultHelper->transform().inverseTransformPoint(pos).z;
  // Rises while z is below r and sinks after it. With radius 0.4 and height 2 the vertical part is
  // 0.8 at z 0 and -1 at z 0.9, before normalizing.
  engine::Vec3 direction = engine::normalizedOrZero(vaultDir - engine::vec3::up * (z - r) * h);
  if (z < -2 * r) {
    direction = engine::normalizedOrZero(vaultOver - pos);
  } else if (z > player->info.halfheight) {
    player->setControllerHeight(h);
    player->ChangeStatus(Status::walking);
  }
  // With no gravity applied, the direction alone sets the vertical speed.
  movement->Move(direction, movement->runSpeed, 0);
}
