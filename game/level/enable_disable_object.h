#pragma once
// A volume that switches an object: every time the player walks in, AnyGameObject is set active (tick)
// or inactive. With DestroyThisTrigger the volume removes itself 2 s after an entry.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class EnableDisableGameobject : public engine::Component {
 public:
  GW_REFLECT(EnableDisableGameobject);

  engine::Ref<engine::SceneObject> AnyGameObject;
  bool tick = true;
  bool DestroyThisTrigger = false;

  void triggerEntered(engine::Collider& other) override;
};
