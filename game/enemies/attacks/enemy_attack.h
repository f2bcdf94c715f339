#pragma once
// Melee attack of an own-stack enemy. Its trigger volume is the attack range: when the player walks in,
// the enemy stops and plays its attack, which ends when the player leaves; the attack clip's events
// call back here to hurt the player, flash the HUD's attack image and shake the camera. While the
// player is dead the enemy stays put; a player revived by a second chance is chased again.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class AnimationController;
class SceneObject;
}  // namespace engine

class EnemyMovement;
class PlayerHealth;

class EnemyAttack : public engine::Component {
 public:
  GW_REFLECT(EnemyAttack);

  int attackDamage = 10;
  engine::Ref<engine::AnimationController> anim;
  engine::Ref<engine::SceneObject> player;
  engine::Ref<PlayerHealth> playerHealth;
  engine::Ref<EnemyMovement> enemyMovement;
  engine::Ref<engine::SceneObject> hudCanvas;
  engine::Ref<engine::SceneObject> cameraController;

  void created() override;
  void activated() override;
  void frame() override;
  void triggerEntered(engine::Collider& other) override;
  void triggerExited(engine::Collider& other) override;

  // Resumes the chase 2 s after the player left the attack range.
  engine::Routine wait();

 private:
  void resumeChase();

  bool stoodDown = false;  // stopped for the player's death
  // Animation events of the attack clips.
  void ZombieAttack();
  void Attack();
};
