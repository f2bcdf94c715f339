#pragma once
// Keeps an image hidden: 2 s after its first frame it deactivates disableCanvasImage, and from then on
// deactivates it again on every frame.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

class DisableCanvasImages : public engine::Component {
 public:
  GW_REFLECT(DisableCanvasImages);

  engine::Ref<engine::SceneObject> disableCanvasImage;

  void firstFrame() override;
  void frame() override;

 private:
  engine::Routine StartHiding();
  void hide() const;
  bool hiding_ = false;
};
