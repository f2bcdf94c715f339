#pragma once
// Makes the text label on its object blink: hidden for the first half of every second, shown for the
// second half (game time, so a paused game stops the blinking).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class BlinkingText : public engine::Component {
 public:
  GW_REFLECT(BlinkingText);

  float timer = 0;  // seconds since the text was last hidden

  void frame() override;
};
