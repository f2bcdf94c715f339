#pragma once
// A damageable thing for tests of weapons: it keeps what it was given.
#include "engine/core/component.h"
#include "game/core/idamageble.h"

namespace gwtest {

struct DamageProbe : engine::Component, Idamageble {
  float health = 1000;
  int hits = 0;
  float Health() const override { return health; }
  void SetHealth(float v) override { health = v; }
  void TakeDamage(float amount) override {
    health -= amount;
    ++hits;
  }
};

}  // namespace gwtest
