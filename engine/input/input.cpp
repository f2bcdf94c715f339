/*
 * Turns device state into held keys, edges, merged controls and named axis values. The constructor
 * hooks two callbacks into the input phase: `poll()` refreshes `devices_`, then `latch()` adds the
 * signals of the registered on-screen controls and works out the rest. Key edges come from
 * comparing `keys_` with `previousKeys_`, and both change only in `latch()`, so key queries agree
 * until the next one. Axis queries read what `updateAxes()` left behind.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input_settings.h"

namespace engine {
namespace {

// The pressed state comes from the merged value alone; a `pressed` flag set in either input is
// ignored.
void mergeButton(ButtonControl& out, const ButtonControl& a, const ButtonControl& b, float pressPoint) {
  out.value = std::max(a.value, b.value);
  out.pressed = out.value >= pressPoint;
}

void mergeStick(StickControl& out, const StickControl& a, const StickControl& b, float pressPoint) {
  // x and y come from the same stick, so two sources never mix into a direction neither one shows;
  // on equal deflection `a` wins.
  const bool useB = b.x * b.x + b.y * b.y > a.x * a.x + a.y * a.y;
  const StickControl& s = useB ? b : a;
  out.x = std::clamp(s.x, -1.0f, 1.0f);
  out.y = std::clamp(s.y, -1.0f, 1.0f);
  out.pressed = std::sqrt(out.x * out.x + out.y * out.y) >= pressPoint;
}

float stickValue(const ControllerDevice& d, AxisSource source) {
  switch (source) {
    case AxisSource::DirectionX:
      return d.direction.x;
    case AxisSource::DirectionY:
      return d.direction.y;
    case AxisSource::RightStickX:
      return d.rightStick.x;
    case AxisSource::RightStickY:
      return d.rightStick.y;
    default:
      return 0;
  }
}

// Keeps the value of larger magnitude.
void keepLarger(float& into, float v) {
  if (std::fabs(v) > std::fabs(into)) into = v;
}

}  // namespace

Input::Input(Runtime& rt) : runtime_(rt) {
  rt.addPhaseCallback(
      Phase::Input, [this] { poll(); }, kPollOrder);
  rt.addPhaseCallback(
      Phase::Input, [this] { latch(); }, kSignalsOrder);
}

void Input::addVirtualControl(VirtualControl& control) {
  if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end()) controls_.push_back(&control);
}

void Input::removeVirtualControl(VirtualControl& control) { std::erase(controls_, &control); }

void Input::setTouchControlsFollowUse(bool on) {
  followUse_ = on;
  touchUsed_ = false;
}

void Input::poll() {
  const InputFrame before = devices_;
  // The frame carries over from the last poll, so without this reset a source that writes no
  // motion would repeat the old one.
  devices_.mouseDelta = {0, 0};
  devices_.scroll = 0;
  if (source_) source_->poll(devices_);
  if (followUse_) noticeDevice(before);
}

namespace {

// With a press point of 0.5, going from 0.4 to 0.6 counts; going on from 0.6 to 0.9 does not.
bool newlyPressed(const ButtonControl& now, const ButtonControl& before, float pressPoint) {
  return now.value >= pressPoint && before.value < pressPoint;
}

bool newlyDeflected(const StickControl& now, const StickControl& before, float pressPoint) {
  const auto length = [](const StickControl& s) { return std::sqrt(s.x * s.x + s.y * s.y); };
  return length(now) >= pressPoint && length(before) < pressPoint;
}

}  // namespace

// A finger whose id was not in the previous frame wins over any key or pad use in the same frame.
void Input::noticeDevice(const InputFrame& before) {
  const InputFrame& now = devices_;
  for (const Touch& t : now.touches) {
    const bool isNew =
        std::none_of(before.touches.begin(), before.touches.end(), [&](const Touch& b) { return b.id == t.id; });
    if (isNew) {
      touchUsed_ = true;
      return;
    }
  }
  if (!now.touches.empty()) return;  // a finger still down keeps the controls it holds
  const InputSettings& s = inputSettings();
  const ControllerDevice& a = now.device;
  const ControllerDevice& b = before.device;
  // Only crossings count, so a button held since before the touch does not hide the controls
  // again.
  const bool pad = newlyPressed(a.action1, b.action1, s.buttonPressPoint) ||
                   newlyPressed(a.action2, b.action2, s.buttonPressPoint) ||
                   newlyPressed(a.action3, b.action3, s.buttonPressPoint) ||
                   newlyPressed(a.action4, b.action4, s.buttonPressPoint) ||
                   newlyPressed(a.rightTrigger, b.rightTrigger, s.buttonPressPoint) ||
                   newlyDeflected(a.direction, b.direction, s.stickPressPoint) ||
                   newlyDeflected(a.rightStick, b.rightStick, s.stickPressPoint);
  const bool keyboardOrMouse = (now.keys & ~before.keys).any() || (now.mouseButtons & ~before.mouseButtons) != 0 ||
                               now.mouseDelta != Vec2{0, 0} || now.scroll != 0;
  if (pad || keyboardOrMouse) touchUsed_ = false;
}

void Input::latch() {
  VirtualInput extra;
  // Indexing stays valid if a control registers another while contributing; the new one is then
  // asked in this same pass.
  for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->contribute(extra);

  // Must come before `keys_` is overwritten, or the edges of this frame would be lost.
  previousKeys_ = keys_;
  keys_ = devices_.keys | extra.keys;
  const uint32_t mouse = devices_.mouseButtons | extra.mouseButtons;
  // Writes each mouse key's bit outright, so the button masks decide even over a Mouse0..Mouse6
  // bit already in `keys`.
  for (int b = 0; b < kMouseButtonCount; ++b) keys_.set(static_cast<size_t>(mouseKey(b)), (mouse >> b) & 1u);
  // None stands for unbound keys and out-of-range mouse buttons, so its bit must stay clear for
  // those to read as released.
  keys_.reset(static_cast<size_t>(KeyCode::None));

  const InputSettings& s = inputSettings();
  const ControllerDevice& a = devices_.device;
  const ControllerDevice& b = extra.device;
  mergeButton(device_.action1, a.action1, b.action1, s.buttonPressPoint);
  mergeButton(device_.action2, a.action2, b.action2, s.buttonPressPoint);
  mergeButton(device_.action3, a.action3, b.action3, s.buttonPressPoint);
  mergeButton(device_.action4, a.action4, b.action4, s.buttonPressPoint);
  mergeButton(device_.rightTrigger, a.rightTrigger, b.rightTrigger, s.buttonPressPoint);
  mergeStick(device_.direction, a.direction, b.direction, s.stickPressPoint);
  mergeStick(device_.rightStick, a.rightStick, b.rightStick, s.stickPressPoint);

  // Runs last, because key bindings read `keys_` and stick bindings read the merged `device_`.
  updateAxes(extra, runtime_.clock().unscaledDeltaTime);
}

void Input::updateAxes(const VirtualInput& extra, float dt) {
  const auto& bindings = inputSettings().axes;
  // Smoothing is kept by binding index, apart from `axes_`, so bindings that share a name each
  // ramp on their own.
  smoothing_.resize(bindings.size(), 0.0f);
  for (AxisValue& v : axes_) v.raw = v.smoothed = 0;

  // The returned reference holds only until the next slot() call, since adding a name can move the
  // elements.
  auto slot = [this](const std::string& name) -> AxisValue& {
    for (AxisValue& v : axes_)
      if (v.name == name) return v;
    axes_.push_back({name, 0, 0});
    return axes_.back();
  };

  for (size_t i = 0; i < bindings.size(); ++i) {
    const AxisBinding& bnd = bindings[i];
    AxisValue& out = slot(bnd.name);
    const float sign = bnd.invert ? -1.0f : 1.0f;
    float raw = 0;
    float smoothed = 0;
    switch (bnd.source) {
      case AxisSource::Keys: {
        const bool pos = key(bnd.positive) || key(bnd.altPositive);
        const bool neg = key(bnd.negative) || key(bnd.altNegative);
        const float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
        float& cur = smoothing_[i];
        if (target != 0) {
          // Reversing from -1 to the positive key drops to 0 first, then rises by 0.06 in a frame
          // with sensitivity 3 and dt 0.02.
          if (bnd.snap && cur * target < 0) cur = 0;
          cur = bnd.sensitivity > 0 ? moveTowards(cur, target, bnd.sensitivity * dt) : target;
        } else {
          cur = bnd.gravity > 0 ? moveTowards(cur, 0, bnd.gravity * dt) : 0;
        }
        raw = target;
        smoothed = cur;
        break;
      }
      case AxisSource::MouseX:
        raw = smoothed = devices_.mouseDelta.x * bnd.sensitivity;
        break;
      case AxisSource::MouseY:
        raw = smoothed = devices_.mouseDelta.y * bnd.sensitivity;
        break;
      case AxisSource::ScrollWheel:
        raw = smoothed = devices_.scroll * bnd.sensitivity;
        break;
      default: {
        const float v = stickValue(device_, bnd.source);
        // The dead zone cuts off without rescaling: with `dead` 0.19 and sensitivity 1, 0.18 reads
        // 0 and 0.2 reads 0.2.
        raw = smoothed = std::fabs(v) < bnd.dead ? 0.0f : v * bnd.sensitivity;
        break;
      }
    }
    // A key at 1 and a stick at -0.4 under one name give 1; on equal size the earlier binding
    // stays.
    keepLarger(out.raw, raw * sign);
    keepLarger(out.smoothed, smoothed * sign);
  }

  // Each on-screen axis signal acts as one more binding of its axis.
  for (const auto& [name, value] : extra.axes) {
    AxisValue& out = slot(name);
    keepLarger(out.raw, value);
    keepLarger(out.smoothed, value);
  }
}

const Input::AxisValue* Input::axis(std::string_view name) {
  for (const AxisValue& v : axes_)
    if (v.name == name) return &v;
  for (const AxisBinding& b : inputSettings().axes)
    if (b.name == name) return nullptr;  // bound, not yet latched: reads 0
  // Remembers each unknown name, so a query repeated every frame logs once.
  if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
    reported_.emplace_back(name);
    log::error("input axis \"" + std::string(name) + "\" is not set up");
  }
  return nullptr;
}

float Input::getAxis(std::string_view name) {
  const AxisValue* v = axis(name);
  return v ? v->smoothed : 0;
}

float Input::getAxisRaw(std::string_view name) {
  const AxisValue* v = axis(name);
  return v ? v->raw : 0;
}

}  // namespace engine
