#pragma once
// Pointer events on UI widgets. A pointer goes down on the top-most widget under it that receives
// pointer events (a graphic with `raycastTarget`); the event goes to the enabled PointerHandler
// components of the nearest object, from the widget up through its parents, that has any. That object
// keeps the pointer: it gets the drags and the pointer up, wherever the pointer is then, and a click
// when the pointer is lifted over it again.
#include "engine/math/math.h"

namespace engine {

struct PointerEvent {
  int pointerId = -1;        // -1 = the mouse, else the touch id
  Vec2 position{0, 0};       // screen pixels, bottom-left origin
  Vec2 delta{0, 0};          // motion since the previous event of this pointer
  Vec2 pressPosition{0, 0};  // where the pointer went down
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&) {}
  virtual void pointerClick(const PointerEvent&) {}
  virtual void pointerDrag(const PointerEvent&) {}
};

}  // namespace engine
