#pragma once
// Sliders: a value kept within minValue..maxValue (whole numbers when asked). Setting a different value
// calls `onValueChanged` with it; the fill and handle rectangles, when given, follow the value. A
// pointer pressed or dragged on the slider sets the value under it.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <class E>
struct EnumNames;
template <>
struct EnumNames<SliderDirection> {
  static std::vector<std::pair<std::string, int>> values();
};

class Slider : public Selectable {
 public:
  GW_REFLECT(Slider);

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  EventList<float> onValueChanged;
  Ref<UiRect> fillRect;
  Ref<UiRect> handleRect;

  float value() const { return constrain(value_); }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void activated() override;
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;

 private:
  float constrain(float v) const;
  void updateVisuals();
  void setFromPointer(const PointerEvent& e);

  float value_ = 0;
};

}  // namespace engine
