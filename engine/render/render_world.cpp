#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/fx/fx_world.h"
#include "engine/render/internal/builders.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/gui.h"

namespace engine {

struct RenderWorld::Scratch {
  render_internal::WorldScratch world;
  std::vector<WorldLabel> labels;
};

RenderWorld::RenderWorld(Runtime& rt) : runtime_(rt), scratch_(std::make_unique<Scratch>()) {}

RenderWorld::~RenderWorld() = default;

void RenderWorld::addLabels(const WorldLabelSource& source) {
  if (std::find(labelSources_.begin(), labelSources_.end(), &source) == labelSources_.end())
    labelSources_.push_back(&source);
}

void RenderWorld::removeLabels(const WorldLabelSource& source) { std::erase(labelSources_, &source); }

const DrawList& RenderWorld::build(int width, int height) {
  list_.width = width;
  list_.height = height;
  const FxWorld* fx = runtime_.findService<FxWorld>();
  render_internal::buildWorld(fx, list_, scratch_->world);
  // The main camera is the first active camera tagged "MainCamera", as Camera::main() finds it, but
  // taken from the cameras already known rather than by a walk through the scene.
  const Camera* main = nullptr;
  if (fx) {
    for (const Camera* c : fx->cameras()) {
      if (c->object().compareTag("MainCamera")) {
        main = c;
        break;
      }
    }
  }
  render_internal::buildUi(runtime_.findService<CanvasRegistry>(), runtime_.findService<Gui>(), main, labelSources_,
                           list_, scratch_->labels);
  return list_;
}

}  // namespace engine
