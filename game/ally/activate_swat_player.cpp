/*
 * Looks the player up by name once, then compares the object of each collider that enters with it.
 * On a match it sets a flag on the other object's StopEnemyAI, which does the steering.
 */
#include "game/ally/activate_swat_player.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/enemies/movement/stop_enemy_ai.h"

GW_DEFINE_TYPE(ActivateSwatPlayer) {
  t.field("player", &ActivateSwatPlayer::player);
  t.field("swatrifleDestination", &ActivateSwatPlayer::swatrifleDestination);
}

void ActivateSwatPlayer::firstFrame() { player = engine::findObject("Player"); }

void ActivateSwatPlayer::triggerEntered(engine::Collider& other) {
  // Compares identity rather than name or tag, so a second object called "Player" has no effect.
  if (!player || &other.object() != player.get() || !swatrifleDestination) return;
  if (StopEnemyAI* ai = swatrifleDestination->getComponent<StopEnemyAI>()) ai->updateDestination = true;
}
