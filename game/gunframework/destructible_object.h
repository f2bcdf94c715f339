#pragma once
// A breakable prop on the enemy base: it takes the own weapons' damage and, at 0 health, is replaced
// by a copy of its broken version.
#include "engine/core/reflect.h"
#include "game/core/idamageble.h"
#include "game/enemies/enemy.h"

namespace engine {
class Template;
}

class DestructibleObject : public Enemy, public Idamageble {
 public:
  GW_REFLECT(DestructibleObject);

  float health_ = 0;
  engine::Template* destroyedObject = nullptr;

  float Health() const override { return health_; }
  void SetHealth(float value) override { health_ = value; }
  void Init() override;
  void TakeDamage(float amount) override;
  void Destroy();
};
