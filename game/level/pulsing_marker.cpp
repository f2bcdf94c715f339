/*
 * Runs one endless-style routine that switches the object's local scale between two values in
 * steps, with no blending between them.
 */
#include "game/level/pulsing_marker.h"

#include "engine/core/builder.h"
#include "engine/core/transform.h"

GW_DEFINE_TYPE(ScallinGameObject) {
  t.field("minScale", &ScallinGameObject::minScale);
  t.field("maxScale", &ScallinGameObject::maxScale);
  t.field("repeatable", &ScallinGameObject::repeatable);
  t.field("speed", &ScallinGameObject::speed);
  t.field("duration", &ScallinGameObject::duration);
}

void ScallinGameObject::firstFrame() {
  // Must precede the routine, whose first step already applies minScale.
  minScale = transform().localScale();
  startRoutine(Pulse());
}

engine::Routine ScallinGameObject::Pulse() {
  while (repeatable) {
    // With the defaults, 5 / 2 = 2.5 s per size, so 5 s a cycle. Computed anew each cycle, so a
    // changed speed takes effect at the next one.
    const float hold = duration / speed;
    transform().setLocalScale(minScale);
    co_await engine::seconds(hold);
    transform().setLocalScale(maxScale);
    co_await engine::seconds(hold);
  }
}
