#pragma once
// A source driven by code: tests, the autoplay bot and replays of recorded input. Held states stay
// until changed; motion (mouse delta, wheel) is reported once, in the next poll. `tap` holds a key for
// exactly one frame. Queued frames, when present, are played one per poll before the held state.
#include <deque>

#include "engine/input/input_source.h"

namespace engine {

class ScriptedInput : public InputSource {
 public:
  void setKey(KeyCode key, bool held);
  void press(KeyCode key) { setKey(key, true); }
  void release(KeyCode key) { setKey(key, false); }
  // Held in the next frame only.
  void tap(KeyCode key);

  void setMouseButton(int button, bool held);
  void setMousePosition(Vec2 position) { state_.mousePosition = position; }
  // Adds motion: to the pointer position and to the next frame's delta.
  void moveMouse(Vec2 delta);
  void scroll(float notches) { state_.scroll += notches; }

  // Puts a finger down (or moves it) and lifts it.
  void setTouch(int id, Vec2 position);
  void endTouch(int id);

  // The controller values (buttons 0..1, sticks -1..1).
  ControllerDevice& device() { return state_.device; }

  // Replays: whole frames played in order, one per poll.
  void queue(InputFrame frame) { queued_.push_back(std::move(frame)); }
  size_t queuedFrames() const { return queued_.size(); }

  void poll(InputFrame& frame) override;

 private:
  InputFrame state_;
  KeySet tapped_;
  std::deque<InputFrame> queued_;
};

}  // namespace engine
