#pragma once
// A body that the modular guns can hurt: health out of maxHealth, notifications on every hit and on
// death. A body with maxHealth 0 or less is invincible: it takes hits and notifies them but never
// dies. Heal() brings it back to full health and alive.
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/reflect.h"

class Damageable : public engine::Component {
 public:
  GW_REFLECT(Damageable);

  float maxHealth = 100;
  float health = 100;
  engine::EventList<> onDamage;
  engine::EventList<> onDeath;
  bool dead = false;
  bool invincible = false;

  void firstFrame() override;
  virtual void Heal();
  // True when this hit killed the body.
  virtual bool Damage(float dmg);
  bool isDead() const { return dead; }
  void AddCallOnDamage(engine::EventList<>::Listener call) { onDamage.add(std::move(call)); }
  void AddCallOnDeath(engine::EventList<>::Listener call) { onDeath.add(std::move(call)); }
};
