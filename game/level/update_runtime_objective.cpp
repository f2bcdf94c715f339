/*
 * When the object tagged "Player" enters, switches the message child on, fills in its text and
 * starts a routine that switches it off again.
 */
#include "game/level/update_runtime_objective.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/level/hud_children.h"

GW_DEFINE_TYPE(UpdateRuntimeObjective) {
  t.field("hudcanvas", &UpdateRuntimeObjective::hudcanvas);
  t.field("ingameObjectiveUpdator", &UpdateRuntimeObjective::ingameObjectiveUpdator);
  t.field("objectiveMessage", &UpdateRuntimeObjective::objectiveMessage);
}

void UpdateRuntimeObjective::firstFrame() { hudcanvas = engine::findObject("Hud Canvas"); }

void UpdateRuntimeObjective::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  hud::setChildActive(hudcanvas, hud::kObjectiveMessage, true);
  if (ingameObjectiveUpdator) ingameObjectiveUpdator->text = objectiveMessage;
  // Earlier routines are not cancelled. Entering at 0 s and again at 3 s hides the message at 5 s,
  // two seconds into the second showing, and once more at 8 s.
  startRoutine(HideMessage());
}

engine::Routine UpdateRuntimeObjective::HideMessage() {
  co_await engine::seconds(5);
  hud::setChildActive(hudcanvas, hud::kObjectiveMessage, false);
}
