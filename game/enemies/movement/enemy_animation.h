#pragma once
// On the enemy: entering a jump volume (tag "jumpColider") while chasing plays the jump over the
// obstacle ("jumping" for 2 s), then the chase resumes and the obstacle returns 1 s later.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class AnimationController;
class Collider;
}  // namespace engine

class EnemyMovement;

class EnemyAnimation : public engine::Component {
 public:
  GW_REFLECT(EnemyAnimation);

  engine::Ref<EnemyMovement> enemymovement;
  engine::Ref<engine::AnimationController> anim;

  void created() override;
  void triggerEntered(engine::Collider& other) override;
};
