/*
 * Counts frame time in timer and switches the label at 0.5 and 1.
 */
#include "game/ui/blinking_text.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/ui/text.h"

GW_DEFINE_TYPE(BlinkingText) { t.field("timer", &BlinkingText::timer); }

void BlinkingText::frame() {
  timer += engine::deltaTime();
  auto* text = getComponent<engine::Text>();
  if (timer >= 0.5f && text) text->setEnabled(true);
  // After a very long frame both tests pass, and hiding wins.
  if (timer >= 1.0f) {
    if (text) text->setEnabled(false);
    timer = 0;
  }
}
