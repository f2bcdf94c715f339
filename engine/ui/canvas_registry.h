#pragma once
// The canvases of a runtime that are active and enabled, nested ones included, in the order their
// objects were created (for content loaded or copied from a template, the scene's order). The render
// service draws the UI trees from the outermost of them.
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class Canvas;

class CanvasRegistry : public Service {
 public:
  explicit CanvasRegistry(Runtime&) {}

  const std::vector<Canvas*>& canvases() const { return canvases_; }

  void add(Canvas& c);
  void remove(Canvas& c);

 private:
  std::vector<Canvas*> canvases_;
};

}  // namespace engine
