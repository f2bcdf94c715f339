#pragma once
// The touch/controller package: the active device's controls. "Pressed" is a state (held this frame),
// never an edge. Sources write the values; the input service works out the pressed states with the
// press points of inputSettings().
namespace engine {

// A button or trigger: value 0 (released) .. 1 (fully down).
struct ButtonControl {
  float value = 0;
  bool pressed = false;
  bool isPressed() const { return pressed; }
};

// A stick or direction pad: x and y in -1..1 (right and up positive); pressed while deflected.
struct StickControl {
  float x = 0;
  float y = 0;
  bool pressed = false;
  bool isPressed() const { return pressed; }
};

struct ControllerDevice {
  ButtonControl action1;       // fire
  ButtonControl action2;       // reload
  ButtonControl action3;       // switch
  ButtonControl action4;       // jump
  ButtonControl rightTrigger;  // sprint
  StickControl direction;      // movement (left stick, direction pad or the on-screen move stick)
  StickControl rightStick;     // looking
};

}  // namespace engine
