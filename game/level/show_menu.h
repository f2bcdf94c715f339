#pragma once
// The back key toggles a menu. The menu follows `on` every frame, whatever else changed it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class ShowMenu : public engine::Component {
 public:
  GW_REFLECT(ShowMenu);

  engine::Ref<engine::SceneObject> Menu;
  bool on = false;

  void frame() override;
};
