#include "engine/ui/ui_rect.h"

#include "engine/fx/screen.h"
#include "engine/reflect/builder.h"
#include "engine/ui/canvas.h"

namespace engine {

GW_DEFINE_TYPE(UiRect) {
  t.field("anchoredPosition", &UiRect::anchoredPosition);
  t.field("sizeDelta", &UiRect::sizeDelta);
  t.field("anchorMin", &UiRect::anchorMin);
  t.field("anchorMax", &UiRect::anchorMax);
  t.field("pivot", &UiRect::pivot);
}

void UiRect::setOffsetMin(Vec2 value) {
  const Vec2 change = value - offsetMin();
  sizeDelta -= change;
  anchoredPosition += change * (Vec2(1, 1) - pivot);
}

void UiRect::setOffsetMax(Vec2 value) {
  const Vec2 change = value - offsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

Rect UiRect::screenRect() const { return layoutOf(object()).rect; }

UiLayout layoutOf(const SceneObject& object) {
  const Canvas* canvas = object.getComponent<Canvas>();
  const bool rootCanvas = canvas && !(object.parent() && Canvas::rootOf(*object.parent()));
  const UiRect* r = object.getComponent<UiRect>();
  if (rootCanvas && canvas->renderMode == RenderMode::ScreenSpace) {
    const Screen& s = screen();
    const float k = canvas->scaleFactor();
    return {{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}, {k, k}};
  }
  if (rootCanvas) {
    const Vec2 size = r ? r->sizeDelta : Vec2(0, 0);
    const Vec2 pivot = r ? r->pivot : Vec2(0.5f, 0.5f);
    return {Rect::fromMinMax(-size * pivot, size * (Vec2(1, 1) - pivot)), {1, 1}};
  }
  UiLayout parent;
  if (object.parent()) {
    parent = layoutOf(*object.parent());
  } else {
    const Screen& s = screen();
    parent.rect = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  }
  if (!r) return parent;

  const Vec2 pmin = parent.rect.min();
  const Vec2 psize = parent.rect.size();
  Vec2 min = pmin + psize * r->anchorMin + r->offsetMin() * parent.scale;
  Vec2 max = pmin + psize * r->anchorMax + r->offsetMax() * parent.scale;
  const Vec2 local{object.transform().localScale().x, object.transform().localScale().y};
  const Vec2 p = min + (max - min) * r->pivot;
  min = p + (min - p) * local;
  max = p + (max - p) * local;
  return {Rect::fromMinMax(min, max), parent.scale * local};
}

}  // namespace engine
