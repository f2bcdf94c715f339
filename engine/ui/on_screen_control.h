#pragma once
// An on-screen control of the control host ("InputHost"): a UI widget that raises an input signal while
// a pointer holds it. Put it on a widget with a graphic, under the OnScreenControls host.
//  - Buttons (action buttons, right trigger, a key, a mouse button, an axis value): raised while held
//    (Hold), from one press to the next (Toggle), or in the frame of the press only (Pulse). `key`, when
//    set on a control of another signal, is raised with it (the jump button: action 4 and Space).
//  - Sticks (direction, right stick): deflected by the pointer's offset from the control's centre,
//    full at `stickRange` pixels (0 = half the control's width), back to rest when let go.
//  - Drag pads: the pointer's motion in the frame times `dragScale`, as the right stick or as the
//    "Mouse X" / "Mouse Y" axes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input_source.h"
#include "engine/ui/pointer.h"

namespace engine {

enum class ControlSignal {
  None,
  Action1,
  Action2,
  Action3,
  Action4,
  RightTrigger,
  Key,
  MouseButton,
  Axis,
  DirectionStick,
  RightStick,
  RightStickDrag,
  MouseDrag
};
enum class ControlMode { Hold, Toggle, Pulse };

template <class E>
struct EnumNames;
template <>
struct EnumNames<ControlSignal> {
  static std::vector<std::pair<std::string, int>> values();
};
template <>
struct EnumNames<ControlMode> {
  static std::vector<std::pair<std::string, int>> values();
};

class OnScreenControl : public Component, public PointerHandler, public VirtualControl {
 public:
  GW_REFLECT(OnScreenControl);

  ControlSignal signal = ControlSignal::Action1;
  ControlMode mode = ControlMode::Hold;
  KeyCode key = KeyCode::None;
  int mouseButton = 0;
  std::string axis;
  float axisValue = 1;
  float stickRange = 0;
  float dragScale = 0.1f;

  // Raising its signal in this frame (buttons), or deflected (sticks).
  bool raising() const;
  // Whether `o` is, or is part of, an on-screen control that is hidden now (the touch controls while
  // keyboard, mouse or gamepad are in use; see Input::touchControlsShown). Other widgets under the
  // control host, such as a car's Get out button, stay.
  static bool hides(const SceneObject& o);

  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void deactivated() override;
  void contribute(VirtualInput& out) override;

 private:
  bool isStick() const { return signal == ControlSignal::DirectionStick || signal == ControlSignal::RightStick; }
  bool isDrag() const { return signal == ControlSignal::RightStickDrag || signal == ControlSignal::MouseDrag; }
  void aim(Vec2 position);

  bool held_ = false;
  bool latched_ = false;
  uint64_t pressFrame_ = 0;
  uint64_t dragFrame_ = 0;
  Vec2 stick_{0, 0};
  Vec2 drag_{0, 0};
};

}  // namespace engine
