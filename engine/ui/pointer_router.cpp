/*
 * Compares, in the Input phase, the pointers that are down now with the presses remembered from
 * earlier frames, and sends the differences as up, click, down and drag events. A new pointer is
 * tested against the registered graphics, and the nearest object with an enabled handler is stored
 * as the target of its press. Drags and the up go to that target without a new hit test; only a
 * click needs one. Lifted pointers are handled first, then new and moved ones.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// The nearest object, from `o` up, with an enabled pointer handler.
SceneObject* handlerObject(SceneObject* o) {
  for (; o; o = o->parent()) {
    for (PointerHandler* h : o->getComponents<PointerHandler>()) {
      // PointerHandler is not itself a Component, so the cast crosses to the component side, which
      // knows whether it is enabled; a handler that is no component is skipped.
      auto* c = dynamic_cast<Component*>(h);
      if (c && c->isActiveAndEnabled()) return o;
    }
  }
  return nullptr;
}

template <class F>
void deliver(SceneObject* target, F&& f) {
  // A null target is normal: a press on empty space is tracked too, and its events go nowhere.
  if (!target) return;
  for (PointerHandler* h : target->getComponents<PointerHandler>()) {
    auto* c = dynamic_cast<Component*>(h);
    if (c && c->isActiveAndEnabled()) f(*h);
  }
}

// Position of an object in drawing order: the index of each ancestor among its siblings, from the root.
std::vector<size_t> drawPath(const SceneObject& object, Runtime& rt) {
  // Paths compare element by element from the root: {0, 1} is greater than {0, 0, 5}, being a
  // later sibling's, and greater than {0}, its parent's, so the greater path is drawn later.
  std::vector<size_t> path;
  const SceneObject* o = &object;
  for (; o->parent(); o = o->parent()) {
    const auto& siblings = o->parent()->children();
    const auto it = std::find_if(siblings.begin(), siblings.end(), [o](const auto& c) { return c.get() == o; });
    path.push_back(static_cast<size_t>(it - siblings.begin()));
  }
  size_t root = 0;
  for (Scene* s : {&rt.scene(), &rt.persistentScene()}) {
    const auto& roots = s->roots();
    const auto it = std::find_if(roots.begin(), roots.end(), [o](const auto& r) { return r.get() == o; });
    if (it != roots.end()) {
      root += static_cast<size_t>(it - roots.begin());
      break;
    }
    // Roots of the persistent scene count on from those of the first scene: after 3 roots there,
    // its first root has index 3.
    root += roots.size();
  }
  path.push_back(root);
  // The indices were gathered from the object upwards, but the comparison needs the root's first.
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

PointerRouter::PointerRouter(Runtime& rt) : runtime_(rt) {
  rt.service<Input>();
  rt.service<Gui>();
  rt.addPhaseCallback(
      Phase::Input, [this] { route(); }, kOrder);
}

void PointerRouter::add(Graphic& g) {
  if (std::find(graphics_.begin(), graphics_.end(), &g) == graphics_.end()) graphics_.push_back(&g);
}

void PointerRouter::remove(Graphic& g) { std::erase(graphics_, &g); }

Graphic* PointerRouter::raycast(Vec2 position) const {
  Graphic* best = nullptr;
  int bestOrder = 0;
  std::vector<size_t> bestPath;
  for (Graphic* g : graphics_) {
    if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
    const SceneObject& o = g->object();
    if (!layoutOf(o).rect.contains(position) || OnScreenControl::hides(o)) continue;
    const Canvas* canvas = Canvas::rootOf(o);
    // The outermost canvas decides the render mode, even when a nested canvas does the sorting.
    if (!canvas || canvas->renderMode != RenderMode::ScreenSpace || !Canvas::visible(o)) continue;
    if (!CanvasGroup::blocksRaycastsAt(o)) continue;
    // Cannot be null here: rootOf found a canvas, and sortingCanvasOf falls back to the same one.
    const int order = Canvas::sortingCanvasOf(o)->sortingOrder;
    std::vector<size_t> path = drawPath(o, runtime_);
    // A higher sorting order wins whatever the paths; the path decides only between equal orders,
    // as for two widgets of one canvas.
    if (!best || order > bestOrder || (order == bestOrder && path > bestPath)) {
      best = g;
      bestOrder = order;
      bestPath = std::move(path);
    }
  }
  return best;
}

void PointerRouter::route() {
  const InputFrame& d = runtime_.service<Input>().devices();
  struct Pointer {
    int id;
    Vec2 position;
  };
  std::vector<Pointer> down;
  if (d.mouseButtons & 1u) down.push_back({-1, d.mousePosition});
  for (const Touch& t : d.touches) down.push_back({t.id, t.position});

  auto hitObject = [this](Vec2 p) -> SceneObject* {
    Graphic* g = raycast(p);
    return g ? handlerObject(&g->object()) : nullptr;
  };

  // Pointers lifted: up to the owner, then a click if released over it.
  for (size_t i = 0; i < presses_.size();) {
    Press& p = presses_[i];
    const auto now = std::find_if(down.begin(), down.end(), [&](const Pointer& q) { return q.id == p.id; });
    if (now != down.end()) {
      ++i;
      continue;
    }
    Press done = p;
    // `done` is a copy because `p` no longer refers to this press after the erase. The index
    // stays, since the next press has moved into this slot.
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
    // A lifted touch is no longer in the list, so it keeps the last position stored for it.
    if (done.id == -1) done.position = d.mousePosition;  // the mouse is released where it is now
    SceneObject* target = done.target.get();
    if (!target) continue;
    const PointerEvent e{done.id, done.position, {0, 0}, done.pressPosition};
    deliver(target, [&](PointerHandler& h) { h.pointerUp(e); });
    // The target is read again because the pointerUp handlers ran in between. Handler objects are
    // compared, not graphics, so pressing a button's image and releasing over its label still
    // clicks.
    if (done.target && hitObject(done.position) == done.target.get())
      deliver(done.target.get(), [&](PointerHandler& h) { h.pointerClick(e); });
  }

  for (const Pointer& q : down) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.id == q.id; });
    if (it == presses_.end()) {
      // A new pointer: down on what is under it.
      SceneObject* target = hitObject(q.position);
      // Stored even when the target is null: otherwise a pointer pressed on empty space would
      // count as new in the next frame and press whatever it had slid onto.
      presses_.push_back({q.id, target, q.position, q.position});
      const PointerEvent e{q.id, q.position, {0, 0}, q.position};
      deliver(target, [&](PointerHandler& h) { h.pointerDown(e); });
    } else if (q.position != it->position) {
      // The delta is taken before the stored position moves on: from (100, 100) to (110, 95) it is
      // (10, -5). A pointer that stays still sends no drag.
      const PointerEvent e{q.id, q.position, q.position - it->position, it->pressPosition};
      it->position = q.position;
      SceneObject* target = it->target.get();
      deliver(target, [&](PointerHandler& h) { h.pointerDrag(e); });
    }
  }
}

}  // namespace engine
