/*
 * Derives the engine's time scale from slowBool in every frame(), so a scale set by other code
 * lasts only until this component next runs.
 */
#include "game/level/time_manager.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"

GW_DEFINE_TYPE(TimeManager) {
  t.field("fullSpeed", &TimeManager::fullSpeed);
  t.field("slowSpeed", &TimeManager::slowSpeed);
  t.field("slowBool", &TimeManager::slowBool);
  t.method("startSlowMotion", &TimeManager::startSlowMotion);
  t.method("endSlowMotion", &TimeManager::endSlowMotion);
  t.method("DoSlowmotion", &TimeManager::DoSlowmotion);
}

void TimeManager::frame() { engine::setTimeScale(slowBool ? 0.3f : 1.0f); }

// Sets just the flag; the scale itself drops to 0.3 at the next frame().
void TimeManager::DoSlowmotion() { slowBool = true; }

void TimeManager::endSlowMotion() {
  engine::setTimeScale(fullSpeed);
  slowBool = false;
}

void TimeManager::startSlowMotion() {
  slowBool = false;
  engine::setTimeScale(slowSpeed);
}
