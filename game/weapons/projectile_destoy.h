#pragma once
// The freezing rocket. It explodes after `delay`, on contact with a target, concrete, metal or an
// enemy, and when an enemy enters its trigger volume; each explosion kills the enemy-AI enemies within
// `radius`, pushes the rigid bodies there and removes the visible rocket (the rocket itself goes 5 s
// later). An enemy that enters the volume also lights the rocket's own fuse, freezes where it stands,
// is left for dead a second later and has its body spun away by its Destroy component 2 s after that.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class AnimationController;
class NavAgent;
class SceneObject;
class Template;
}  // namespace engine

class EnemyHealth;
class Grenade;

class ProjectileDestoy : public engine::Component {
 public:
  GW_REFLECT(ProjectileDestoy);

  engine::Ref<Grenade> grenade;
  engine::Ref<::EnemyHealth> EnemyHealth;
  int damage = 999;
  engine::Ref<engine::AnimationController> anim;
  engine::Ref<engine::NavAgent> nav;
  engine::Ref<engine::SceneObject> zombie;
  float delay = 2;
  float radius = 5;
  float force = 500;
  engine::Template* explosionEffect = nullptr;
  engine::Ref<engine::SceneObject> rocket;

  void firstFrame() override;
  void frame() override;
  void contactBegan(const engine::Contact& contact) override;
  void triggerEntered(engine::Collider& other) override;

  bool hasExploded() const { return hasExploded_; }

 private:
  void Explode();
  static engine::Routine FinishEnemy(engine::Ref<::EnemyHealth> enemy);

  float countdown_ = 0;
  bool hasExploded_ = false;
};
