#pragma once
// The interaction package's scene registry, one per scene: the camera, the player, the crosshair, the
// root under which equipped items hang and the one prompt label every interactable writes into.
// `instance` is the live registry, set when it is created.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class Camera;
class SceneObject;
class Text;
}  // namespace engine

namespace Tessik {

class SceneManagment : public engine::Component {
 public:
  GW_REFLECT(SceneManagment);

  static inline engine::Static<engine::Ref<SceneManagment>> instance{nullptr};

  engine::Ref<engine::Camera> MainCamera;
  engine::Ref<engine::SceneObject> Player;
  engine::Ref<engine::SceneObject> CrosshairUI;
  engine::Ref<engine::SceneObject> EquipmentRoot;
  engine::Ref<engine::Text> InteractText;

  void created() override;
};

}  // namespace Tessik
