#pragma once
// The capsule volume of a special attack: touching a figure that has a PlayerHealth hurts it, shows the
// HUD's special-attack image and shakes the camera hard. The capsule stays armed 0.1 s after a hit,
// then is disarmed for 4 s.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class CapsuleCollider;
class SceneObject;
}  // namespace engine

class EnemySpecialAttackImage : public engine::Component {
 public:
  GW_REFLECT(EnemySpecialAttackImage);

  engine::Ref<engine::SceneObject> player;
  int damage = 5;
  engine::Ref<engine::SceneObject> hudCanvas;
  engine::Ref<engine::SceneObject> cameraController;
  engine::Ref<engine::CapsuleCollider> capsuleCollider;

  void created() override;
  void triggerEntered(engine::Collider& other) override;

 private:
  engine::Routine HideImage();
  engine::Routine Rearm();
};
