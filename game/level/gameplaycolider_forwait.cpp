/*
 * Opens a barrier for enemies by switching its solid box off and letting a routine switch it back
 * on.
 */
#include "game/level/gameplaycolider_forwait.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(gameplaycoliderForwait) {
  t.field("waitingseconds", &gameplaycoliderForwait::waitingseconds);
  t.field("colider", &gameplaycoliderForwait::colider);
}

// The lookup has to find the solid box, not the trigger volume, because the volume must keep
// reporting enemies.
void gameplaycoliderForwait::firstFrame() { colider = getComponent<engine::BoxCollider>(); }

void gameplaycoliderForwait::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Enemy")) return;
  if (colider) colider->setEnabled(false);
  startRoutine(Reopen());
}

engine::Routine gameplaycoliderForwait::Reopen() {
  co_await engine::seconds(waitingseconds);
  if (colider) colider->setEnabled(true);
}
