#pragma once
// The allied gunner's homing bullet: it flies straight at its target at `speed` units per second,
// facing it, and hits once the target is within this frame's step. A hit leaves the impact effect (for
// 5 s) and damages the target through its EnemyHealth, or with an explosion radius every enemy within
// it. A bullet whose target is destroyed in flight removes itself without damage.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

class Bullet : public engine::Component {
 public:
  GW_REFLECT(Bullet);

  engine::Ref<engine::Transform> target;
  float speed = 70;
  int damage = 5;
  float explosionRadius = 0;
  engine::Template* impactEffect = nullptr;

  void Seek(engine::Transform& _target);

  void frame() override;

 private:
  void HitTarget();
  void Explode();
  void Damage(engine::Transform& enemy) const;
};
