/*
 * Supplies the axis bindings and press points that the input service works from, and describes
 * their fields for reflection. `inputSettings()` starts from `defaults()`, and later changes go
 * through the reference it returns.
 */
#include "engine/input/input_settings.h"

#include "engine/core/builder.h"

namespace engine {

// Each number is the position of its name in AxisSource, so a new or moved enumerator needs the
// same change here.
std::vector<std::pair<std::string, int>> EnumNames<AxisSource>::values() {
  return {{"Keys", 0},       {"MouseX", 1},     {"MouseY", 2},      {"ScrollWheel", 3},
          {"DirectionX", 4}, {"DirectionY", 5}, {"RightStickX", 6}, {"RightStickY", 7}};
}

GW_DEFINE_TYPE(AxisBinding) {
  t.field("name", &AxisBinding::name);
  t.field("source", &AxisBinding::source);
  t.field("positive", &AxisBinding::positive);
  t.field("negative", &AxisBinding::negative);
  t.field("altPositive", &AxisBinding::altPositive);
  t.field("altNegative", &AxisBinding::altNegative);
  t.field("sensitivity", &AxisBinding::sensitivity);
  t.field("gravity", &AxisBinding::gravity);
  t.field("dead", &AxisBinding::dead);
  t.field("snap", &AxisBinding::snap);
  t.field("invert", &AxisBinding::invert);
}

GW_DEFINE_TYPE(InputSettings) {
  t.field("axes", &InputSettings::axes);
  t.field("buttonPressPoint", &InputSettings::buttonPressPoint);
  t.field("stickPressPoint", &InputSettings::stickPressPoint);
}

namespace {
// Leaves `source` at Keys and the ramp at its member defaults: 3 per second both ways, with snap.
AxisBinding keys(std::string name, KeyCode pos, KeyCode neg, KeyCode altPos = KeyCode::None,
                 KeyCode altNeg = KeyCode::None) {
  AxisBinding b;
  b.name = std::move(name);
  b.positive = pos;
  b.negative = neg;
  b.altPositive = altPos;
  b.altNegative = altNeg;
  return b;
}
AxisBinding analog(std::string name, AxisSource source, float sensitivity, float dead) {
  AxisBinding b;
  b.name = std::move(name);
  b.source = source;
  b.sensitivity = sensitivity;
  b.dead = dead;
  // Gravity and snap matter only to the Keys ramp; analog values are used without smoothing.
  b.gravity = 0;
  b.snap = false;
  return b;
}
}  // namespace

InputSettings InputSettings::defaults() {
  InputSettings s;
  // "Horizontal" and "Vertical" appear twice, for keys and stick, and the larger magnitude wins: a
  // stick at 0.5 reads 0.5 with no key held, but 1 once D is down. "Elevate" gives 0 while Space
  // and left Control are both held.
  s.axes = {
      keys("Horizontal", KeyCode::D, KeyCode::A, KeyCode::RightArrow, KeyCode::LeftArrow),
      analog("Horizontal", AxisSource::DirectionX, 1, 0.19f),
      keys("Vertical", KeyCode::W, KeyCode::S, KeyCode::UpArrow, KeyCode::DownArrow),
      analog("Vertical", AxisSource::DirectionY, 1, 0.19f),
      analog("Mouse X", AxisSource::MouseX, 0.1f, 0),
      analog("Mouse Y", AxisSource::MouseY, 0.1f, 0),
      analog("Mouse ScrollWheel", AxisSource::ScrollWheel, 0.1f, 0),
      keys("Elevate", KeyCode::Space, KeyCode::LeftControl),
  };
  return s;
}

InputSettings& inputSettings() {
  // The defaults are built once, on first call; every caller then shares this object.
  static InputSettings settings = InputSettings::defaults();
  return settings;
}

}  // namespace engine
