/*
 * Collects SDL events into held keys, pointer, motion, scroll and touches, and turns them into one
 * engine frame per poll(). handle() must see a frame's events before poll() runs, because poll()
 * hands over the gathered motion and scroll and resets them. Keys, buttons and touches persist
 * between polls until a release event or releaseAll() clears them. The gamepad's buttons and axes
 * are not gathered from events: poll() reads their state directly from SDL through padValue() and
 * axisValue().
 */
#include "desktop/input_mapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace desktop {
namespace {

using engine::KeyCode;

KeyCode keyFromSdl(SDL_Keycode k) {
  // These ranges rely on both enums numbering their members consecutively: SDLK_c is two after
  // SDLK_a and so becomes KeyCode::A + 2. Reordering KeyCode inside a range would silently map
  // wrong keys.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  // SDL places keypad 0 after keypad 9, so it can't join this range and is in the table below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
  }
  // Built once, on the first key that is outside the ranges above. Keys missing here come out as
  // None, which handle() ignores.
  static const std::unordered_map<SDL_Keycode, KeyCode> table = {
      {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_TAB, KeyCode::Tab},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_PAUSE, KeyCode::Pause},
      {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_QUOTE, KeyCode::Quote},
      {SDLK_COMMA, KeyCode::Comma},
      {SDLK_MINUS, KeyCode::Minus},
      {SDLK_PERIOD, KeyCode::Period},
      {SDLK_SLASH, KeyCode::Slash},
      {SDLK_SEMICOLON, KeyCode::Semicolon},
      {SDLK_EQUALS, KeyCode::Equals},
      {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
      {SDLK_BACKSLASH, KeyCode::Backslash},
      {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
      {SDLK_BACKQUOTE, KeyCode::BackQuote},
      {SDLK_DELETE, KeyCode::Delete},
      {SDLK_KP_0, KeyCode::Keypad0},
      {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
      {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
      {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
      {SDLK_KP_MINUS, KeyCode::KeypadMinus},
      {SDLK_KP_PLUS, KeyCode::KeypadPlus},
      {SDLK_KP_ENTER, KeyCode::KeypadEnter},
      {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
      {SDLK_UP, KeyCode::UpArrow},
      {SDLK_DOWN, KeyCode::DownArrow},
      {SDLK_RIGHT, KeyCode::RightArrow},
      {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_INSERT, KeyCode::Insert},
      {SDLK_HOME, KeyCode::Home},
      {SDLK_END, KeyCode::End},
      {SDLK_PAGEUP, KeyCode::PageUp},
      {SDLK_PAGEDOWN, KeyCode::PageDown},
      {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
      {SDLK_CAPSLOCK, KeyCode::CapsLock},
      {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
      {SDLK_RSHIFT, KeyCode::RightShift},
      {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_RCTRL, KeyCode::RightControl},
      {SDLK_LCTRL, KeyCode::LeftControl},
      {SDLK_RALT, KeyCode::RightAlt},
      {SDLK_LALT, KeyCode::LeftAlt},
      {SDLK_LGUI, KeyCode::LeftCommand},
      {SDLK_RGUI, KeyCode::RightCommand},
      {SDLK_MENU, KeyCode::Menu},
  };
  auto it = table.find(k);
  return it == table.end() ? KeyCode::None : it->second;
}

// SDL numbers the middle button before the right one, while here the right button is Mouse1 and
// the middle one Mouse2, so the number can't simply be shifted.
KeyCode mouseKeyFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT:
      return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE:
      return KeyCode::Mouse2;
    case SDL_BUTTON_X1:
      return KeyCode::Mouse3;
    case SDL_BUTTON_X2:
      return KeyCode::Mouse4;
    default:
      return KeyCode::None;
  }
}

// The triggers are axes in SDL and have no button code. padValue() deals with them before it calls
// this, so they don't reach the default case.
SDL_GameControllerButton sdlButton(PadInput p) {
  switch (p) {
    case PadInput::A:
      return SDL_CONTROLLER_BUTTON_A;
    case PadInput::B:
      return SDL_CONTROLLER_BUTTON_B;
    case PadInput::X:
      return SDL_CONTROLLER_BUTTON_X;
    case PadInput::Y:
      return SDL_CONTROLLER_BUTTON_Y;
    case PadInput::Back:
      return SDL_CONTROLLER_BUTTON_BACK;
    case PadInput::Start:
      return SDL_CONTROLLER_BUTTON_START;
    case PadInput::LeftStick:
      return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case PadInput::RightStick:
      return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case PadInput::LeftShoulder:
      return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case PadInput::RightShoulder:
      return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case PadInput::DpadUp:
      return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadInput::DpadDown:
      return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadInput::DpadLeft:
      return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadInput::DpadRight:
      return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default:
      return SDL_CONTROLLER_BUTTON_INVALID;
  }
}

float axisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  // SDL's axes run from -32768 to 32767, so a stick pushed fully to the negative side gives
  // slightly less than -1; deadZone() limits that. Triggers run from 0 to 1.
  return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

// Removes the dead zone and rescales the rest to 0..1.
float deadZone(float v, float dead) {
  // The rescaling starts from 0 at the edge of the dead zone, so there is no jump when the stick
  // leaves it. With dead = 0.15, a value of -0.575 becomes -(0.425 / 0.85) = -0.5. The sign is put
  // back at the end.
  const float a = std::abs(v);
  if (a <= dead) return 0;
  return std::copysign(std::min(1.0f, (a - dead) / (1 - dead)), v);
}

}  // namespace

// Owns the one open controller and closes it when the mapper goes. It is defined here to keep
// SDL's types out of the header. The id is the joystick's instance id, which identifies the device
// in its removal event.
struct InputMapper::Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  ~Pad() {
    if (controller) SDL_GameControllerClose(controller);
  }
};

InputMapper::InputMapper(Bindings bindings) : bindings_(std::move(bindings)), pad_(std::make_unique<Pad>()) {
  // Gamepads plugged in before the window opened arrive as "device added" events too.
}

// Must be defined where Pad is complete, since the unique_ptr member deletes it here.
InputMapper::~InputMapper() = default;

// These sizes are used when an event arrives, so call this before handling events of a resized
// window; positions stored earlier are not converted again.
void InputMapper::setScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void InputMapper::rumble(int milliseconds) {
  if (pad_->controller && milliseconds > 0) {
    // The two strengths are for the low and the high frequency motor, about half and three
    // quarters of the full 0xFFFF.
    SDL_GameControllerRumble(pad_->controller, 0x8000, 0xC000, static_cast<Uint32>(milliseconds));
  }
}

void InputMapper::releaseAll() {
  // Mouse buttons are bits of the same set, so this releases them too. Gamepad buttons need no
  // reset because poll() reads them afresh.
  physical_.reset();
  touches_.clear();
}

void InputMapper::handle(const SDL_Event& e) {
  // Skipping None keeps an unmapped key from setting a bit of its own in the set.
  auto set = [&](KeyCode k, bool held) {
    if (k != KeyCode::None) physical_.set(static_cast<size_t>(k), held);
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Key repeats change nothing about what is held, so they are dropped.
      if (!e.key.repeat) set(keyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches come as finger events
      set(mouseKeyFromSdl(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      // SDL counts y down from the top: in a window 720 high, y = 100 becomes 620.
      pointer_ = {static_cast<float>(e.button.x), static_cast<float>(height_ - e.button.y)};
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(height_ - e.motion.y)};
      // Added up, since several motion events can arrive between two polls. yrel grows downwards
      // and is negated to match the y-up positions.
      motion_ += engine::Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
      break;
    case SDL_MOUSEWHEEL:
      scroll_ += e.wheel.preciseY;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: {
      const int id = static_cast<int>(e.tfinger.fingerId);
      // Finger positions arrive as fractions of the window, y down: (0.5, 0.25) in 1280 x 720
      // becomes (640, 540).
      const engine::Vec2 p{e.tfinger.x * static_cast<float>(width_), (1 - e.tfinger.y) * static_cast<float>(height_)};
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const engine::Touch& t) { return t.id == id; });
      // A motion event can also start a touch: after releaseAll() a finger still on the screen is
      // unknown, and its next movement adds it again.
      if (it == touches_.end()) {
        touches_.push_back({id, p});
      } else {
        it->position = p;
      }
      break;
    }
    case SDL_FINGERUP: {
      const int id = static_cast<int>(e.tfinger.fingerId);
      std::erase_if(touches_, [&](const engine::Touch& t) { return t.id == id; });
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // One gamepad is used at a time; a further one is ignored while the first is open.
      if (!pad_->controller) {
        // In the added event `which` is a device index, but in the removed event it is an instance
        // id. The instance id is therefore looked up here and kept for the comparison below.
        pad_->controller = SDL_GameControllerOpen(e.cdevice.which);
        if (pad_->controller) pad_->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_->controller));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_->controller && e.cdevice.which == pad_->id) {
        SDL_GameControllerClose(pad_->controller);
        pad_->controller = nullptr;
        pad_->id = -1;
      }
      break;
    default:
      break;
  }
}

// Gives 0 to 1: the analog value of a trigger, 0 or 1 for a button, and 0 for everything while no
// gamepad is open.
float InputMapper::padValue(PadInput p) const {
  SDL_GameController* c = pad_->controller;
  if (!c) return 0;
  if (p == PadInput::LeftTrigger) return axisValue(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  if (p == PadInput::RightTrigger) return axisValue(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  return SDL_GameControllerGetButton(c, sdlButton(p)) ? 1.0f : 0.0f;
}

// The frame starts from the physically held keys; bound actions then add the game's own keys and
// fill the controller signals. Calling this twice in a frame would give the second caller no
// motion or scroll.
void InputMapper::poll(engine::InputFrame& frame) {
  frame.keys = physical_;
  frame.mouseButtons = 0;
  for (int b = 0; b < engine::kMouseButtonCount; ++b) {
    // Relies on the mouse buttons following Mouse0 without gaps in KeyCode.
    if (physical_.test(static_cast<size_t>(KeyCode::Mouse0) + static_cast<size_t>(b))) frame.mouseButtons |= 1u << b;
  }
  frame.mousePosition = pointer_;
  frame.mouseDelta = {motion_.x * lookScale_, motion_.y * lookScale_ * (invertLook_ ? -1.0f : 1.0f)};
  frame.scroll = scroll_;
  frame.touches = touches_;
  motion_ = {0, 0};
  scroll_ = 0;

  // How strongly each action is held: 1 for a bound key, the analog value of a bound trigger.
  std::array<float, kActionCount> held{};
  for (int a = 0; a < kActionCount; ++a) {
    float v = 0;
    for (KeyCode k : bindings_.keys[static_cast<size_t>(a)]) {
      if (physical_.test(static_cast<size_t>(k))) v = 1;
    }
    // The strongest input wins, they don't add up: a held key gives 1 whatever the trigger says.
    for (PadInput p : bindings_.pad[static_cast<size_t>(a)]) v = std::max(v, padValue(p));
    held[static_cast<size_t>(a)] = v;
    const KeyCode game = gameKey(static_cast<Action>(a));
    // A key is either down or up, so an analog input counts from half way. A trigger at 0.3 gives
    // the controller signal 0.3 but no key.
    if (v >= 0.5f && game != KeyCode::None) {
      frame.keys.set(static_cast<size_t>(game));
      if (const int mb = engine::mouseButtonOf(game); mb >= 0) frame.mouseButtons |= 1u << mb;
    }
  }
  auto h = [&](Action a) { return held[static_cast<size_t>(a)]; };

  engine::ControllerDevice& d = frame.device;
  // Clears the signals of the previous frame, in case the caller reuses the same frame object.
  d = {};
  d.action1.value = h(Action::Fire);
  d.action2.value = h(Action::Reload);
  d.action3.value = h(Action::Switch);
  d.action4.value = h(Action::Jump);
  d.rightTrigger.value = h(Action::Sprint);
  // Opposite directions held together cancel out: 1 - 1 = 0.
  d.direction.x = h(Action::MoveRight) - h(Action::MoveLeft);
  d.direction.y = h(Action::MoveForward) - h(Action::MoveBack);
  // The delta already includes sensitivity and inversion. At the default 0.08 per pixel, 5 pixels
  // give 0.4, and full deflection is reached at 12.5 pixels.
  d.rightStick.x = std::clamp(frame.mouseDelta.x * bindings_.mouseLook, -1.0f, 1.0f);
  d.rightStick.y = std::clamp(frame.mouseDelta.y * bindings_.mouseLook, -1.0f, 1.0f);
  if (SDL_GameController* c = pad_->controller) {
    const float dz = bindings_.stickDeadZone;
    const float lx = deadZone(axisValue(c, SDL_CONTROLLER_AXIS_LEFTX), dz);
    // SDL's stick axes grow downwards, hence the minus sign. The look axis below also applies the
    // inversion, which the mouse delta got earlier.
    const float ly = -deadZone(axisValue(c, SDL_CONTROLLER_AXIS_LEFTY), dz);
    const float rx = deadZone(axisValue(c, SDL_CONTROLLER_AXIS_RIGHTX), dz);
    const float ry = -deadZone(axisValue(c, SDL_CONTROLLER_AXIS_RIGHTY), dz) * (invertLook_ ? -1.0f : 1.0f);
    // The stick replaces the keys or the mouse only when it is pushed further, measured as |x| +
    // |y|. A stick at (0.6, 0.3) sums to 0.9 and loses to a held W at 1.
    if (std::abs(lx) + std::abs(ly) > std::abs(d.direction.x) + std::abs(d.direction.y)) d.direction = {lx, ly, false};
    if (std::abs(rx) + std::abs(ry) > std::abs(d.rightStick.x) + std::abs(d.rightStick.y))
      d.rightStick = {rx, ry, false};
  }
  // Each axis is limited by itself, so W and D together stay at (1, 1) and are not shortened to
  // length 1.
  d.direction.x = std::clamp(d.direction.x, -1.0f, 1.0f);
  d.direction.y = std::clamp(d.direction.y, -1.0f, 1.0f);
}

}  // namespace desktop
