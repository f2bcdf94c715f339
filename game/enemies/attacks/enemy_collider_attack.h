#pragma once
// A hit box on an enemy (an arm, for instance): touching a figure that has a PlayerHealth hurts it,
// flashes the HUD's attack image, shakes the camera and disarms the hit box for 3 s.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

class EnemyColliderAttack : public engine::Component {
 public:
  GW_REFLECT(EnemyColliderAttack);

  engine::Ref<engine::SceneObject> player;
  int damage = 5;
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Ref<engine::SceneObject> hudCanvas;
  engine::Ref<engine::SceneObject> cameraController;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;
};
