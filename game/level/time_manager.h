#pragma once
// Slow motion, driven by buttons or animation events. While present it rewrites the time scale on every
// frame: 0.3 while slow motion is on, 1 otherwise.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class TimeManager : public engine::Component {
 public:
  GW_REFLECT(TimeManager);

  float fullSpeed = 1;
  float slowSpeed = 0.3f;
  bool slowBool = false;

  void frame() override;

  void startSlowMotion();
  void endSlowMotion();
  void DoSlowmotion();
};
