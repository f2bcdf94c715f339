/*
 * Sends a player that enters the trigger through PlayerMovementCore::ResetPositionTo(), so the
 * onReset listeners run as well.
 */
#include "game/player/modular/teleport_back_helper.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/player/modular/player_movement_core.h"

GW_DEFINE_TYPE(TeleportBackHelper) { t.field("teleportTo", &TeleportBackHelper::teleportTo); }

void TeleportBackHelper::triggerEntered(engine::Collider& other) {
  // The cast gives null for any other kind of InterpolatedTransform.
  auto* core = dynamic_cast<PlayerMovementCore*>(other.object().getComponent<InterpolatedTransform>());
  if (core) core->ResetPositionTo(teleportTo);
}
