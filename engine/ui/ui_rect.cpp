/*
 * Computes a UI object's rectangle from its ancestors on each call, with nothing cached. layoutOf
 * climbs to the root, picks a starting rectangle from the outermost canvas, then walks back down,
 * placing each UiRect in the rectangle above it.
 */
#include "engine/ui/ui_rect.h"

#include <vector>

#include "engine/core/builder.h"
#include "engine/fx/screen.h"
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
  // Keeps offsetMax fixed: with pivot 0.5 and a change of 10, the size loses 10 and the position
  // gains 5, so the far corner moves by 5 - 5 = 0.
  anchoredPosition += change * (Vec2(1, 1) - pivot);
}

void UiRect::setOffsetMax(Vec2 value) {
  const Vec2 change = value - offsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

Rect UiRect::screenRect() const { return layoutOf(object()).rect; }

UiLayout layoutOf(const SceneObject& object) {
  // The chain from the object up to the outermost canvas (or the top of the hierarchy).
  std::vector<const SceneObject*> chain;
  chain.reserve(16);
  for (const SceneObject* o = &object; o; o = o->parent()) chain.push_back(o);
  size_t top = chain.size();
  // Searches from the root end, so the outermost canvas wins over nested ones. If there is none,
  // top stays at chain.size() and the whole chain is laid out in the screen.
  for (size_t i = chain.size(); i-- > 0;) {
    if (chain[i]->getComponent<Canvas>()) {
      top = i;
      break;
    }
  }

  const Screen& s = screen();
  UiLayout layout{{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}, {1, 1}};
  size_t next = chain.size();
  if (top < chain.size()) {
    const Canvas& canvas = *chain[top]->getComponent<Canvas>();
    if (canvas.renderMode == RenderMode::ScreenSpace) {
      const float k = canvas.scaleFactor();
      layout.scale = {k, k};
    } else {
      const UiRect* r = chain[top]->getComponent<UiRect>();
      const Vec2 size = r ? r->sizeDelta : Vec2(0, 0);
      const Vec2 pivot = r ? r->pivot : Vec2(0.5f, 0.5f);
      layout.rect = Rect::fromMinMax(-size * pivot, size * (Vec2(1, 1) - pivot));
    }
    // The loop below decrements before use, so it starts at the canvas's child and the canvas's
    // own UiRect is not applied twice.
    next = top;
  }

  // Down from there, each rectangle in its parent's.
  while (next-- > 0) {
    const SceneObject& o = *chain[next];
    const UiRect* r = o.getComponent<UiRect>();
    if (!r) continue;
    const Vec2 pmin = layout.rect.min();
    const Vec2 psize = layout.rect.size();
    // The parent's size already includes the scale, so only the offsets are multiplied by it.
    Vec2 min = pmin + psize * r->anchorMin + r->offsetMin() * layout.scale;
    Vec2 max = pmin + psize * r->anchorMax + r->offsetMax() * layout.scale;
    const Vec2 local{o.transform().localScale().x, o.transform().localScale().y};
    const Vec2 p = min + (max - min) * r->pivot;
    // Scales about the pivot: edges 0 and 100 with pivot 0.5 and local scale 2 become -50 and 150.
    min = p + (min - p) * local;
    max = p + (max - p) * local;
    layout = {Rect::fromMinMax(min, max), layout.scale * local};
  }
  return layout;
}

}  // namespace engine
