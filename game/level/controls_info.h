#pragma once
// Help texts toggled with the Tab key: the first press hides the first text and removes the second for
// good; the next press shows the first again (and the second, had it survived).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class ControlsInfo : public engine::Component {
 public:
  GW_REFLECT(ControlsInfo);

  engine::Ref<engine::SceneObject> Text01;
  engine::Ref<engine::SceneObject> Text02;
  bool ShowHide = false;

  void frame() override;
};
