/*
 * Gathers setter calls into one held input state and hands out a copy at each poll, unless a
 * queued frame is there to play instead. Motion and taps are cleared only after that copy, so
 * those made during a replay wait for the first poll after the queue runs out.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

namespace engine {

void ScriptedInput::setKey(KeyCode key, bool held) { state_.keys.set(static_cast<size_t>(key), held); }

void ScriptedInput::tap(KeyCode key) {
  setKey(key, true);
  tapped_.set(static_cast<size_t>(key));
}

void ScriptedInput::setMouseButton(int button, bool held) {
  if (button < 0 || button >= kMouseButtonCount) return;
  const uint32_t bit = 1u << button;
  state_.mouseButtons = held ? state_.mouseButtons | bit : state_.mouseButtons & ~bit;
}

void ScriptedInput::moveMouse(Vec2 delta) {
  state_.mousePosition += delta;
  state_.mouseDelta += delta;
}

void ScriptedInput::setTouch(int id, Vec2 position) {
  auto it = std::find_if(state_.touches.begin(), state_.touches.end(), [id](const Touch& t) { return t.id == id; });
  if (it == state_.touches.end()) {
    state_.touches.push_back({id, position});
  } else {
    it->position = position;
  }
}

void ScriptedInput::endTouch(int id) {
  std::erase_if(state_.touches, [id](const Touch& t) { return t.id == id; });
}

void ScriptedInput::poll(InputFrame& frame) {
  if (!queued_.empty()) {
    frame = std::move(queued_.front());
    queued_.pop_front();
    return;
  }
  frame = state_;
  state_.mouseDelta = {0, 0};
  state_.scroll = 0;
  // A key that was already held when it was tapped is released here as well.
  state_.keys &= ~tapped_;
  tapped_.reset();
}

}  // namespace engine
