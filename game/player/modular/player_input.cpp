/*
 * Answers the player's input queries by polling the engine's input service on each call, so most
 * of them keep no state. Two results are built up over time instead: frame() turns changes of the
 * raw axes into presses that last one frame, and physicsStep() keeps the jump latch that Jump()
 * reports. A caller that uses up a jump calls ResetJump(), which restarts the count of released
 * steps.
 */
#include "game/player/modular/player_input.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

GW_DEFINE_TYPE(PlayerInput) {
  t.field("previous", &PlayerInput::previous);
  t.field("_down", &PlayerInput::_down);
  t.field("jumpTimer", &PlayerInput::jumpTimer);
  t.field("jump", &PlayerInput::jump);
  t.method("ResetJump", &PlayerInput::ResetJump);
}

namespace {
engine::Input& in() { return engine::Runtime::current().service<engine::Input>(); }

// Full diagonals are scaled so that the pair is (almost) of length 1.
engine::Vec2 diagonal(engine::Vec2 v) {
  // Partial values are scaled too: (1, 0.1) becomes (0.7071, 0.0707).
  if (v.x != 0 && v.y != 0) v *= 0.7071f;
  return v;
}
}  // namespace

engine::Vec2 PlayerInput::input() const { return diagonal({in().getAxis("Horizontal"), in().getAxis("Vertical")}); }
engine::Vec2 PlayerInput::raw() const { return diagonal({in().getAxisRaw("Horizontal"), in().getAxisRaw("Vertical")}); }
float PlayerInput::elevate() const { return in().getAxis("Elevate"); }
bool PlayerInput::run() const { return in().key(engine::KeyCode::LeftShift); }
bool PlayerInput::crouch() const { return in().keyDown(engine::KeyCode::C); }
bool PlayerInput::crouching() const { return in().key(engine::KeyCode::C); }
bool PlayerInput::interact() const { return in().keyDown(interactKey()); }
bool PlayerInput::reload() const { return in().keyDown(engine::KeyCode::R); }
bool PlayerInput::aim() const { return in().mouseButtonDown(1); }
bool PlayerInput::aiming() const { return in().mouseButton(1); }
bool PlayerInput::shooting() const { return in().mouseButton(0); }
float PlayerInput::mouseScroll() const { return in().getAxisRaw("Mouse ScrollWheel"); }

void PlayerInput::firstFrame() { jumpTimer = -1; }

void PlayerInput::frame() {
  _down = engine::Vec2{0, 0};
  const engine::Vec2 r = raw();
  // An axis counts as pressed in the frame its value changes to something other than 0. Since
  // raw() rescales diagonals, adding a second key also changes the first axis from 1 to 0.7071 and
  // reports it again.
  for (int axis = 0; axis < 2; ++axis) {
    if (r[axis] == previous[axis]) continue;
    previous[axis] = r[axis];
    if (r[axis] != 0) _down[axis] = r[axis];
  }
}

void PlayerInput::physicsStep() {
  if (!in().key(engine::KeyCode::Space)) {
    jump = false;
    // From -1 it takes two steps with Space up (0, then 1) before a press can set the latch.
    ++jumpTimer;
  } else if (jumpTimer > 0) {
    jump = true;
  }
}
