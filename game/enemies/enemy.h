#pragma once
// The base of the game's own enemy components (health, movement, destructible props): the starting
// health and the partners on the enemy's object, filled by Init on the first frame.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class AnimationController;
}

class EnemyMovement;
class PlayerHealth;
class changeMaterial;

class Enemy : public engine::Component {
 public:
  GW_REFLECT(Enemy);

  // Starting health.
  int health = 0;
  engine::Ref<PlayerHealth> playerHealth;
  engine::Ref<engine::AnimationController> anim;
  engine::Ref<EnemyMovement> enemyMOV;
  engine::Ref<::changeMaterial> changeMaterial;

  // Finds the partners; derived enemies extend it. Runs on the first frame through the virtual slot.
  virtual void Init();

  void firstFrame() override;
};
