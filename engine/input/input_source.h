#pragma once
// Where input comes from. The input service polls one source once per frame, in the input phase: a
// scripted source (tests, the bot, replays) or the desktop's devices.
//
// Screen positions are pixels with the origin at the bottom-left corner, y up (the immediate-mode GUI
// alone uses top-left, y down).
#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/controller.h"
#include "engine/input/key_code.h"
#include "engine/math/math.h"

namespace engine {

using KeySet = std::bitset<kKeyCodeCount>;

// A finger on the screen; ids stay the same while it stays down.
struct Touch {
  int id = 0;
  Vec2 position{0, 0};
};

// The state of the devices for one frame.
struct InputFrame {
  KeySet keys;                // keys held
  uint32_t mouseButtons = 0;  // bit i: mouse button i held
  Vec2 mousePosition{0, 0};
  Vec2 mouseDelta{0, 0};       // pointer motion since the previous frame
  float scroll = 0;            // wheel motion since the previous frame (one notch = 1)
  ControllerDevice device;     // button and stick values (pressed states are worked out by the service)
  std::vector<Touch> touches;  // fingers down
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills `frame` with this frame's state; `frame` holds the previous frame's state on entry.
  virtual void poll(InputFrame& frame) = 0;
};

// Signals raised by on-screen controls for one frame; they add to the devices' own.
struct VirtualInput {
  KeySet keys;
  uint32_t mouseButtons = 0;
  ControllerDevice device;
  std::vector<std::pair<std::string, float>> axes;  // added to the named axes, raw and smoothed alike

  void addAxis(const std::string& name, float value) { axes.emplace_back(name, value); }
};

// Something that raises virtual signals: an on-screen control, asked once per frame.
class VirtualControl {
 public:
  virtual ~VirtualControl() = default;
  virtual void contribute(VirtualInput& out) = 0;
};

}  // namespace engine
