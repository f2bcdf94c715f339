#pragma once
// The input service: polls its source once per frame in the input phase, then adds the signals of the
// on-screen controls, and keeps the result for the whole frame. A key that went down this frame reads
// as down in every physics step of the frame and in its per-frame hooks; the next frame it is only
// held.
//
//   auto& in = engine::Runtime::current().service<engine::Input>();
//   if (in.keyDown(engine::KeyCode::R)) reload();
//   float x = in.getAxis("Horizontal");
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_source.h"

namespace engine {

class Input : public Service {
 public:
  // Orders of the input-phase callbacks: the devices are read first; the pointer router runs between
  // the two; then the on-screen signals join and edges and axes are worked out.
  static constexpr int kPollOrder = 0;
  static constexpr int kSignalsOrder = 100;

  explicit Input(Runtime& rt);

  void setSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
  template <class S, class... A>
  S& emplaceSource(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *s;
    source_ = std::move(s);
    return ref;
  }
  InputSource* source() const { return source_.get(); }

  // Keys (and Mouse0..Mouse6).
  bool key(KeyCode k) const { return bit(keys_, k); }
  bool keyDown(KeyCode k) const { return bit(keys_, k) && !bit(previousKeys_, k); }
  bool keyUp(KeyCode k) const { return !bit(keys_, k) && bit(previousKeys_, k); }

  // Mouse buttons 0 (primary), 1 (secondary), 2 (middle)...
  bool mouseButton(int button) const { return key(mouseKey(button)); }
  bool mouseButtonDown(int button) const { return keyDown(mouseKey(button)); }
  bool mouseButtonUp(int button) const { return keyUp(mouseKey(button)); }
  Vec2 mousePosition() const { return devices_.mousePosition; }
  Vec2 mouseDelta() const { return devices_.mouseDelta; }
  float mouseScroll() const { return devices_.scroll; }
  const std::vector<Touch>& touches() const { return devices_.touches; }

  // Named axes (bindings in inputSettings()); an unknown name reads 0 and logs an error once.
  float getAxis(std::string_view name);
  float getAxisRaw(std::string_view name);

  // Pointer lock and visibility: state that the desktop applies to its window.
  void setCursorLocked(bool locked) { cursorLocked_ = locked; }
  bool cursorLocked() const { return cursorLocked_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  // The touch/controller package: the device's own values merged with the on-screen controls'
  // (buttons by the larger value, sticks by the larger deflection).
  const ControllerDevice& activeDevice() const { return device_; }

  // The devices' own state this frame, before any on-screen signal (the pointer router reads it).
  const InputFrame& devices() const { return devices_; }

  // On a machine with a keyboard, the on-screen controls are the touch screen's: shown from the first
  // touch until a key, the mouse or a gamepad is used again, and hidden at the start. Off (always
  // shown) unless the desktop turns it on. Hidden controls are not drawn and take no pointer.
  void setTouchControlsFollowUse(bool on);
  bool touchControlsShown() const { return !followUse_ || touchUsed_; }

  // On-screen control hosts register while they are active.
  void addVirtualControl(VirtualControl& control);
  void removeVirtualControl(VirtualControl& control);

 private:
  struct AxisValue {
    std::string name;
    float raw = 0;
    float smoothed = 0;
  };

  static bool bit(const KeySet& set, KeyCode k) {
    const auto i = static_cast<size_t>(k);
    return i < set.size() && set.test(i);
  }
  static KeyCode mouseKey(int button) {
    return button >= 0 && button < kMouseButtonCount ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                                     : KeyCode::None;
  }
  void poll();
  void noticeDevice(const InputFrame& before);
  void latch();
  void updateAxes(const VirtualInput& extra, float dt);
  const AxisValue* axis(std::string_view name);

  Runtime& runtime_;
  std::unique_ptr<InputSource> source_;
  InputFrame devices_;
  KeySet keys_;
  KeySet previousKeys_;
  ControllerDevice device_;
  std::vector<VirtualControl*> controls_;
  std::vector<float> smoothing_;  // smoothed value per key binding, by binding index
  std::vector<AxisValue> axes_;
  std::vector<std::string> reported_;
  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
  bool followUse_ = false;
  bool touchUsed_ = false;
};

}  // namespace engine
