#pragma once
// The scene's floating damage numbers: templates for ordinary and killing hits, and the rate limit
// that keeps automatic fire from flooding the screen with numbers.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class Template;
}

class DamageNumberManager : public engine::Component {
 public:
  GW_REFLECT(DamageNumberManager);

  // The most recently created manager.
  static inline engine::Static<engine::Ref<DamageNumberManager>> instance{nullptr};

  engine::Template* hitEnemyNumber = nullptr;
  engine::Template* killEnemyNumber = nullptr;
  float spawnDelay = 0.1f;
  int numberRandomness = 1;
  float nextSpawnTime = 0;

  void created() override;
  bool CanSpawnNumber() const;
  void SpawnedNumber();
};

// Marks an enemy that gets no floating numbers.
class DontSpawnNumbers : public engine::Component {
 public:
  GW_REFLECT(DontSpawnNumbers);
};
