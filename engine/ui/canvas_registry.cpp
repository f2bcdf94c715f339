/*
 * Keeps canvases sorted by their object's instance id and without duplicates; it holds plain
 * pointers, so a canvas must be removed before it is destroyed.
 */
#include "engine/ui/canvas_registry.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

void CanvasRegistry::add(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) != canvases_.end()) return;
  const int id = c.object().instanceId();
  // upper_bound places a canvas after those with an equal id, so canvases of one object keep the
  // order they were added in.
  canvases_.insert(std::upper_bound(canvases_.begin(), canvases_.end(), id,
                                    [](int i, const Canvas* k) { return i < k->object().instanceId(); }),
                   &c);
}

void CanvasRegistry::remove(Canvas& c) { std::erase(canvases_, &c); }

}  // namespace engine
