#pragma once
// Restores a pooled enemy each time a spawner activates it again: 0.5 s after the activation its agent,
// health (100), movement, animation, shadow, dissolve and colliders are back.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class AnimationController;
class BoxCollider;
class NavAgent;
class SphereCollider;
}  // namespace engine

class EnemyHealth;
class EnemyMovement;

class Behaviour : public engine::Component {
 public:
  GW_REFLECT(Behaviour);

  engine::Ref<engine::NavAgent> nav;
  engine::Ref<EnemyHealth> enemyHealth;
  engine::Ref<engine::AnimationController> anim;
  engine::Ref<EnemyMovement> movement;
  engine::Ref<engine::SphereCollider> sphereCol;
  engine::Ref<engine::BoxCollider> boxCol;

  void activated() override;

 private:
  engine::Routine ResetEnemy();
};
