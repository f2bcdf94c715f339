#pragma once
// The render service of a runtime: it turns what is drawn into a draw list (engine/render/draw_list.h)
// for the platform's renderer, so that no renderer walks the scene. What it draws registers where it
// lives, when it becomes active and enabled, and leaves when it is deactivated, disabled or destroyed:
// renderers, lights, line and trail renderers, particle systems and cameras with the effects service
// (FxWorld, which keeps the camera order), canvases with the canvas registry, GUI hooks through the
// immediate-mode GUI, and modules above this one as world-label sources.
//
// Nothing is built until a renderer asks: a headless run never builds a draw list.
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"

namespace engine {

class WorldLabelSource;

class RenderWorld : public Service {
 public:
  explicit RenderWorld(Runtime& rt);
  ~RenderWorld() override;

  // The draw list of the scene as it stands, for a viewport of `width` x `height` pixels. The list is
  // the service's own and stays valid until the next build.
  const DrawList& build(int width, int height);

  void addLabels(const WorldLabelSource& source);
  void removeLabels(const WorldLabelSource& source);

 private:
  struct Scratch;
  Runtime& runtime_;
  DrawList list_;
  std::vector<const WorldLabelSource*> labelSources_;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine
