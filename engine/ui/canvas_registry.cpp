#include "engine/ui/canvas_registry.h"

#include <algorithm>

namespace engine {

void CanvasRegistry::add(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void CanvasRegistry::remove(Canvas& c) { std::erase(canvases_, &c); }

}  // namespace engine
