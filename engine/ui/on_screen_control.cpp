/*
 * Turns pointer events on a widget into virtual device input. The pointer handlers record state:
 * whether the control is held, its latch, the frames of the last press and drag, and the stick or
 * drag vector. contribute() then asks raising() whether that state counts in this frame and writes
 * the signal out. Pulses and drags count only in the frame whose number was stored, so
 * contribute() must run in that same frame to report them.
 */
#include "engine/ui/on_screen_control.h"

#include <algorithm>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<ControlSignal>::values() {
  return {{"None", 0},      {"Action1", 1},        {"Action2", 2},     {"Action3", 3},
          {"Action4", 4},   {"RightTrigger", 5},   {"Key", 6},         {"MouseButton", 7},
          {"Axis", 8},      {"DirectionStick", 9}, {"RightStick", 10}, {"RightStickDrag", 11},
          {"MouseDrag", 12}};
}

std::vector<std::pair<std::string, int>> EnumNames<ControlMode>::values() {
  return {{"Hold", 0}, {"Toggle", 1}, {"Pulse", 2}};
}

GW_DEFINE_TYPE(OnScreenControl) {
  t.field("signal", &OnScreenControl::signal);
  t.field("mode", &OnScreenControl::mode);
  t.field("key", &OnScreenControl::key);
  t.field("mouseButton", &OnScreenControl::mouseButton);
  t.field("axis", &OnScreenControl::axis);
  t.field("axisValue", &OnScreenControl::axisValue);
  t.field("stickRange", &OnScreenControl::stickRange);
  t.field("dragScale", &OnScreenControl::dragScale);
}

bool OnScreenControl::raising() const {
  // Sticks and drag pads ignore `mode`. A held stick counts as raising even at its centre, where
  // it writes zeros.
  if (isStick()) return held_;
  if (isDrag()) return dragFrame_ == frameCount();
  switch (mode) {
    case ControlMode::Hold:
      return held_;
    case ControlMode::Toggle:
      return latched_;
    case ControlMode::Pulse:
      return pressFrame_ == frameCount();
  }
  return false;
}

void OnScreenControl::aim(Vec2 position) {
  const UiRect* r = object().getComponent<UiRect>();
  // Without a UiRect the area is a point at the pointer itself, so the offset, and with it the
  // stick, is zero.
  const Rect area = r ? r->screenRect() : Rect{position.x, position.y, 0, 0};
  const float range = stickRange > 0 ? stickRange : area.width * 0.5f;
  // With a control 200 pixels wide and no stickRange, the range is 100, so a pointer 50 pixels
  // right of the centre gives x = 0.5. A range of 0 would divide by zero, hence the test.
  Vec2 v = range > 0 ? (position - area.center()) / range : Vec2(0, 0);
  const float len = glm::length(v);
  // Limits the length rather than each axis, which keeps the direction: (3, 4) has length 5 and
  // becomes (0.6, 0.8).
  if (len > 1) v /= len;
  stick_ = v;
}

void OnScreenControl::pointerDown(const PointerEvent& e) {
  held_ = true;
  // The latch flips on each press in whatever mode, but raising() reads it only for Toggle.
  latched_ = !latched_;
  pressFrame_ = frameCount();
  if (isStick()) aim(e.position);
}

void OnScreenControl::pointerUp(const PointerEvent&) {
  held_ = false;
  stick_ = {0, 0};
}

void OnScreenControl::pointerDrag(const PointerEvent& e) {
  if (isStick()) aim(e.position);
  // Several drags in one frame (several fingers) add up.
  if (dragFrame_ != frameCount()) drag_ = {0, 0};
  drag_ += e.delta * dragScale;
  // Stored after the test above, which needs the old frame number to tell whether a new sum
  // begins.
  dragFrame_ = frameCount();
}

void OnScreenControl::deactivated() {
  // latched_ is kept, so a toggle that was on is still on when the control is activated again.
  held_ = false;
  stick_ = {0, 0};
}

void OnScreenControl::contribute(VirtualInput& out) {
  if (!raising()) return;
  ControllerDevice& d = out.device;
  switch (signal) {
    case ControlSignal::None:
      break;
    case ControlSignal::Action1:
      d.action1.value = 1;
      break;
    case ControlSignal::Action2:
      d.action2.value = 1;
      break;
    case ControlSignal::Action3:
      d.action3.value = 1;
      break;
    case ControlSignal::Action4:
      d.action4.value = 1;
      break;
    case ControlSignal::RightTrigger:
      d.rightTrigger.value = 1;
      break;
    case ControlSignal::Key:
      // The key is set after the switch, by the line that also serves a `key` beside another
      // signal.
      break;
    case ControlSignal::MouseButton:
      // The range test keeps the shift valid; button 1 sets the bit of value 2.
      if (mouseButton >= 0 && mouseButton < kMouseButtonCount) out.mouseButtons |= 1u << mouseButton;
      break;
    case ControlSignal::Axis:
      out.addAxis(axis, axisValue);
      break;
    case ControlSignal::DirectionStick:
      // Assigned, not summed: of two raising controls with this signal, the one that contributes
      // last sets the stick.
      d.direction.x = stick_.x, d.direction.y = stick_.y;
      break;
    case ControlSignal::RightStick:
      d.rightStick.x = stick_.x, d.rightStick.y = stick_.y;
      break;
    case ControlSignal::RightStickDrag:
      // A stick axis ends at 1, so a drag sum of 3 is cut to 1; MouseDrag passes its sum on uncut.
      d.rightStick.x = std::clamp(drag_.x, -1.0f, 1.0f);
      d.rightStick.y = std::clamp(drag_.y, -1.0f, 1.0f);
      break;
    case ControlSignal::MouseDrag:
      out.addAxis("Mouse X", drag_.x);
      out.addAxis("Mouse Y", drag_.y);
      break;
  }
  // Also reached with signal None, so a control can raise a key alone.
  if (key != KeyCode::None && !isStick() && !isDrag()) out.keys.set(static_cast<size_t>(key));
}

bool OnScreenControl::hides(const SceneObject& o) {
  const Input* in = Runtime::current().findService<Input>();
  // Without an Input service nothing counts as hidden.
  if (!in || in->touchControlsShown()) return false;
  for (const SceneObject* at = &o; at; at = at->parent())
    if (at->getComponent<OnScreenControl>()) return true;
  return false;
}

}  // namespace engine
