/*
 * Marks a goal as reached: the entry shows the HUD image and the next target, and a routine cleans
 * up after 2 s.
 */
#include "game/level/goal_completed.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/level/hud_children.h"

GW_DEFINE_TYPE(GoalCompleted) {
  t.field("hudCanvas", &GoalCompleted::hudCanvas);
  t.field("NextTarget", &GoalCompleted::NextTarget);
}

void GoalCompleted::firstFrame() { hudCanvas = engine::findObject("Hud Canvas"); }

void GoalCompleted::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  hud::setChildActive(hudCanvas, hud::kGoalImage, true);
  if (NextTarget) NextTarget->setActive(true);
  startRoutine(Reached());
}

engine::Routine GoalCompleted::Reached() {
  co_await engine::seconds(2);
  hud::setChildActive(hudCanvas, hud::kGoalImage, false);
  // Destroyed last, because the routine runs on this object and the image has to be hidden first.
  engine::destroy(object());
}
