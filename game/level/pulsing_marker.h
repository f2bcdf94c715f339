#pragma once
// A pulsing marker: from its first frame, while `repeatable` is set (tested before each cycle), it holds
// its own size for duration / speed seconds, then maxScale for as long, and again. With `repeatable`
// clear it never changes.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

class ScallinGameObject : public engine::Component {
 public:
  GW_REFLECT(ScallinGameObject);

  // Set on the first frame to the object's own scale.
  engine::Vec3 minScale{1, 1, 1};
  engine::Vec3 maxScale{1, 1, 1};
  bool repeatable = false;
  float speed = 2;
  float duration = 5;

  void firstFrame() override;

 private:
  engine::Routine Pulse();
};
