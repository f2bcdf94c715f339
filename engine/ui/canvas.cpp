/*
 * Answers questions about a UI object by walking from it up to the root of its tree: which canvas
 * scales it, which one sorts it, whether it is hidden, and how canvas groups fade or lock it.
 * Results are worked out anew on each call, so they follow changes of parent and field values.
 * Canvases enter the CanvasRegistry when activated and leave it when deactivated.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/builder.h"
#include "engine/fx/screen.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/pointer_router.h"

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<RenderMode>::values() {
  return {{"ScreenSpace", 0}, {"WorldSpace", 1}};
}

GW_DEFINE_TYPE(Canvas) {
  t.field("renderMode", &Canvas::renderMode);
  t.field("sortingOrder", &Canvas::sortingOrder);
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("overrideSorting", &Canvas::overrideSorting);
}

GW_DEFINE_TYPE(CanvasGroup) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

float Canvas::scaleFactor() const {
  // World-space canvases and unset reference sizes use 1; the test also keeps a zero or negative
  // divisor out of the logarithms below.
  if (renderMode != RenderMode::ScreenSpace || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const Screen& s = screen();
  const float w = std::log2(static_cast<float>(s.width) / referenceResolution.x);
  const float h = std::log2(static_cast<float>(s.height) / referenceResolution.y);
  // Blending the logarithms gives a weighted geometric mean: a 1920x720 screen against 1280x720
  // has ratios 1.5 and 1, so a match of 0.5 gives sqrt(1.5), about 1.22.
  return std::exp2(lerp(w, h, matchWidthOrHeight));
}

Canvas* Canvas::rootOf(const SceneObject& object) {
  Canvas* root = nullptr;
  // There is no early exit: a canvas found higher up replaces the one before, so the outermost
  // wins.
  for (const SceneObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>()) root = c;
  return root;
}

Canvas* Canvas::sortingCanvasOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    Canvas* c = o->getComponent<Canvas>();
    // An override on an object without a parent is passed over here, but rootOf then returns that
    // same canvas as the outermost.
    if (c && c->overrideSorting && o->parent()) return c;
  }
  return rootOf(object);
}

bool Canvas::sortsItself() const { return overrideSorting || rootOf(object()) == this; }

bool Canvas::visible(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (Canvas* c : o->getComponents<Canvas>())
      if (!c->enabled()) return false;
  }
  return true;
}

// Pointer events need the router as soon as a UI tree exists.
void Canvas::created() { Runtime::current().service<PointerRouter>(); }

void Canvas::activated() { Runtime::current().service<CanvasRegistry>().add(*this); }
void Canvas::deactivated() {
  if (CanvasRegistry* r = Runtime::current().findService<CanvasRegistry>()) r->remove(*this);
}

namespace {
// Walks the enabled groups from `object` upwards until one ignores its parents; `f` returns false to stop.
template <class F>
void forGroups(const SceneObject& object, F&& f) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // The group is applied before its ignoreParentGroups is tested, so it still counts itself;
      // what follows it on the walk does not.
      if (!f(*g) || g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::alphaOf(const SceneObject& object) {
  float a = 1;
  forGroups(object, [&](const CanvasGroup& g) {
    // Groups of 0.5 and 0.8 on the way up give 0.4; without groups the result stays 1.
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::interactableAt(const SceneObject& object) {
  bool ok = true;
  // The assignment is also the return value: the first group that is off stores false and ends the
  // walk, so no group above can turn it back on.
  forGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::blocksRaycastsAt(const SceneObject& object) {
  bool ok = true;
  forGroups(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
