#pragma once
// Desktop controls: which keys, mouse buttons and gamepad buttons raise each of the game's actions.
// Every action raises the controller signal and the key the game reads for it (fire is action
// button 1 and mouse button 0, jump is action button 4 and Space...), so rebinding a key keeps the
// game's view of its inputs. Keys that no action takes are passed on as they are.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"

namespace desktop {

enum class Action {
  MoveForward,
  MoveBack,
  MoveLeft,
  MoveRight,
  Fire,
  Zoom,
  Reload,
  Sprint,
  Jump,
  Crouch,
  Grenade,
  AltMode,
  PutAway,
  Switch,
  Back,
  Use,
  Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);

std::string_view actionName(Action a);

// Gamepad inputs that can be bound; the sticks are fixed (left moves, right looks).
enum class PadInput {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftTrigger,
  RightTrigger,
  Count
};
inline constexpr int kPadInputCount = static_cast<int>(PadInput::Count);

std::string_view padInputName(PadInput p);
std::optional<PadInput> padInputFromName(std::string_view name);

struct Bindings {
  std::array<std::vector<engine::KeyCode>, kActionCount> keys;  // keyboard keys and Mouse0..Mouse6
  std::array<std::vector<PadInput>, kActionCount> pad;
  float mouseLook = 0.08f;  // look-stick deflection per pixel of mouse motion in a frame
  float stickDeadZone = 0.15f;

  // WASD move, mouse look, left button fire, right button zoom, R reload, left Shift sprint, Space
  // jump, C crouch, G grenade, X alternate mode, 0 put away, Q switch, Esc back; gamepad: left
  // stick move, right stick look, right trigger fire, left trigger sprint, A jump, X reload,
  // Y switch, B crouch, left shoulder grenade, right shoulder zoom, Back/Start back.
  static Bindings defaults();

  // Overrides from project settings: "input.keys.<Action>" = "W,UpArrow", "input.pad.<Action>" =
  // "A,DpadUp", "input.mouseLook" = "0.08". `setting` returns the value of a key, if set. Returns
  // the problems found (unknown names), each naming the setting; valid parts are applied.
  std::vector<std::string> apply(const std::function<std::optional<std::string>(const std::string&)>& setting);
};

// The key the game reads for an action (W, S, A, D, Mouse0, Mouse1, R, LeftShift, Space, C, G, X,
// Alpha0, Escape); None for Switch, which is a controller signal only.
engine::KeyCode gameKey(Action a);

}  // namespace desktop
