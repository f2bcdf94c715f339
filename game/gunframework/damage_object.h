#pragma once
// The impact effect of a shot: placed where a shot hit, facing along the surface normal. Simulate()
// sticks it to what it hit (through an anchor object, so it follows a moving target) and hurts the
// damage zone it finds there; it returns -1 when nothing was damaged, 0 when a target was damaged and
// 1 when one was killed. An impact's own damage gets no head-shot bonus.
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/reflect.h"
#include "game/gunframework/pooled_object.h"

namespace engine {
class Transform;
}

class DamageObject : public PooledObject {
 public:
  GW_REFLECT(DamageObject);

  engine::LayerMask damageLayer = engine::LayerMask::none();
  float damage = 0;
  engine::Ref<engine::Transform> parentAdjuster;
  float size = 0.05f;

  float Damage() const { return damage; }
  void SetDamage(float d) { damage = d; }

  void firstFrame() override;
  virtual int Simulate();
  void Pool() override;
};
