/*
 * Keeps health between 0 and maxHealth and reports the killing hit exactly once per life, with the
 * dead flag blocking repeats until Heal() clears it.
 */
#include "game/gunframework/damageable.h"

#include <algorithm>

#include "engine/core/builder.h"

GW_DEFINE_TYPE(Damageable) {
  t.field("maxHealth", &Damageable::maxHealth);
  t.field("health", &Damageable::health);
  t.field("onDamage", &Damageable::onDamage);
  t.field("onDeath", &Damageable::onDeath);
  t.field("dead", &Damageable::dead);
  t.field("invincible", &Damageable::invincible);
  t.method("Heal", &Damageable::Heal);
}

void Damageable::firstFrame() { Heal(); }

void Damageable::Heal() {
  dead = false;
  health = maxHealth;
  invincible = maxHealth <= 0;
}

bool Damageable::Damage(float dmg) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  health = std::clamp(health - dmg, 0.0f, std::max(maxHealth, 0.0f));
  onDamage.invoke();
  if (!invincible && !dead && health <= 0) {
    onDeath.invoke();
    dead = true;
    return true;
  }
  return false;
}
