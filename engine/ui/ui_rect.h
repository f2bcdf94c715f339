#pragma once
// UI rectangles, laid out in their parent's rectangle. The anchors (fractions of the parent, (0, 0) =
// bottom-left, (1, 1) = top-right) give a reference area; the offsets from its corners, in UI units of
// the canvas, give the rectangle:
//   offsetMin = anchoredPosition - sizeDelta * pivot,  offsetMax = anchoredPosition + sizeDelta * (1 - pivot)
// With both anchors at one point, sizeDelta is the size and anchoredPosition the pivot's offset from it.
// The object's local scale (x, y) scales the rectangle and its children about the pivot.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace engine {

class UiRect : public Component {
 public:
  GW_REFLECT(UiRect);

  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};

  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot); }
  // Move one corner; the other stays where it is.
  void setOffsetMin(Vec2 value);
  void setOffsetMax(Vec2 value);

  // Where the rectangle is: screen pixels (bottom-left origin) under a screen-space canvas; canvas units
  // about the canvas's pivot under a world-space canvas.
  Rect screenRect() const;
};

// The layout of any object of a UI tree: its rectangle and the pixels per UI unit for its children.
// Objects without a UiRect take their parent's rectangle; a root screen-space canvas is the screen.
struct UiLayout {
  Rect rect;
  Vec2 scale{1, 1};
};
UiLayout layoutOf(const SceneObject& object);

}  // namespace engine
