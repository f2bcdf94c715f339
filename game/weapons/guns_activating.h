#pragma once
// Shows a bought gun: every frame, once the gun's description says it is bought, `gun` is activated
// (the gun's button on the weapon wheel, or a display piece in the level).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class gunDesDataAsset;

class GunsActivating : public engine::Component {
 public:
  GW_REFLECT(GunsActivating);

  engine::Ref<engine::SceneObject> gun;
  gunDesDataAsset* gunDataAsset = nullptr;

  void frame() override;
};
