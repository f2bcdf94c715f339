/*
 * Ends the level when the player enters, raising the reward flags before the main menu is asked
 * for.
 */
#include "game/level/end_trigger.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/level/level_end.h"

GW_DEFINE_TYPE(EndTrigger) {}

void EndTrigger::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  raiseRewardFlags();
  returnToMainMenu();
}
