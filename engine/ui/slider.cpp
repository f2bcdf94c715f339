/*
 * Maps a number to a position along one axis and back. Changes from code and from the pointer meet
 * in setValueWithoutNotify, which stores the constrained value and moves the anchors of the fill
 * and handle; setValue wraps it and tells listeners afterwards. A pointer position becomes a
 * fraction of the slider's screen rectangle.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/builder.h"
#include "engine/ui/ui_rect.h"

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<SliderDirection>::values() {
  return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
}

GW_DEFINE_TYPE(Slider) {
  t.base<Selectable>();
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  // Binds the raw member, so constrain is applied when value() reads it.
  t.field("value", &Slider::value_);
  t.field("direction", &Slider::direction);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
}

float Slider::constrain(float v) const {
  // The ends may be given in either order, but std::clamp needs the lower bound first.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  const float before = value();
  setValueWithoutNotify(v);
  // Both sides are constrained values: setting 1.5 on a 0..1 slider already at 1 notifies nobody.
  if (value() != before) onValueChanged.invoke(value());
}

void Slider::setValueWithoutNotify(float v) {
  value_ = constrain(v);
  updateVisuals();
}

// Equal ends would make the inverse lerp divide by zero.
float Slider::normalizedValue() const { return maxValue == minValue ? 0.0f : inverseLerp(minValue, maxValue, value()); }

void Slider::setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, t)); }

void Slider::activated() { updateVisuals(); }

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (UiRect* fill = fillRect.get()) {
    // The fill grows from the starting edge. At t = 0.25 it spans 0 to 0.25, or 0.75 to 1 when
    // reversed, with the handle at 0.75.
    fill->anchorMin[axis] = reversed ? 1 - t : 0;
    fill->anchorMax[axis] = reversed ? 1 : t;
  }
  if (UiRect* handle = handleRect.get()) {
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
  }
}

void Slider::setFromPointer(const PointerEvent& e) {
  if (!isInteractable()) return;
  const UiRect* r = object().getComponent<UiRect>();
  if (!r) return;
  const Rect area = r->screenRect();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const float length = vertical ? area.height : area.width;
  if (length <= 0) return;
  float t = vertical ? (e.position.y - area.y) / length : (e.position.x - area.x) / length;
  t = clamp01(t);
  // With the area starting at x = 100 and 200 wide, a pointer at 150 gives t = 0.25, which a
  // RightToLeft slider takes as 0.75.
  setNormalizedValue(reversed ? 1 - t : t);
}

void Slider::pointerDown(const PointerEvent& e) {
  Selectable::pointerDown(e);
  setFromPointer(e);
}

void Slider::pointerDrag(const PointerEvent& e) { setFromPointer(e); }

}  // namespace engine
