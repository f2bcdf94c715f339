#pragma once
// Process-wide input settings that project.json fills: the bindings of the named axes and the press
// points of the controller package. Several bindings may share a name; the axis then reads the one
// with the largest magnitude.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/input/key_code.h"

namespace engine {

enum class AxisSource { Keys, MouseX, MouseY, ScrollWheel, DirectionX, DirectionY, RightStickX, RightStickY };

template <>
struct EnumNames<AxisSource> {
  static std::vector<std::pair<std::string, int>> values();
};

// One binding of a named axis.
//  - Keys: raw is -1, 0 or 1. The smoothed value moves towards it by `sensitivity` per second and back
//    to 0 by `gravity` per second; with `snap` it jumps to 0 first when the direction reverses.
//  - Mouse and wheel: the frame's motion times `sensitivity` (raw and smoothed alike).
//  - Sticks: the stick value times `sensitivity`, 0 inside the dead zone `dead`.
struct AxisBinding {
  GW_REFLECT(AxisBinding);
  std::string name;
  AxisSource source = AxisSource::Keys;
  KeyCode positive = KeyCode::None;
  KeyCode negative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  float sensitivity = 3;
  float gravity = 3;
  float dead = 0.001f;
  bool snap = true;
  bool invert = false;
};

struct InputSettings {
  GW_REFLECT(InputSettings);
  std::vector<AxisBinding> axes;
  float buttonPressPoint = 0.5f;  // a button or trigger is pressed from this value on
  float stickPressPoint = 0.2f;   // a stick is pressed while deflected at least this far

  // The standard axes: "Horizontal", "Vertical" (WASD, arrows, the direction stick), "Mouse X",
  // "Mouse Y", "Mouse ScrollWheel" and "Elevate" (Space up, left Control down).
  static InputSettings defaults();
};

InputSettings& inputSettings();

}  // namespace engine
