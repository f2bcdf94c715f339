/*
 * Forwards hits on one collider to the Damageable found on its object or above, scaling them by
 * zone. The reference is cached, and body() looks it up again whenever it is empty, so the methods
 * work in any order.
 */
#include "game/gunframework/damage_zone.h"

#include "engine/core/builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "game/gunframework/damageable.h"

GW_ENUM_NAMES(DamageZone::Zone, {{"body", 0}, {"head", 1}});

GW_DEFINE_TYPE(DamageZone) {
  t.field("damageZone", &DamageZone::damageZone);
  t.field("damageable", &DamageZone::damageable);
}

void DamageZone::firstFrame() { damageable = object().getComponentInParent<Damageable>(); }

// A zone hit before its first frame finds its body at once.
Damageable* DamageZone::body() {
  if (!damageable) damageable = object().getComponentInParent<Damageable>();
  return damageable.get();
}

// A zone without a body reports false here, and Damage() then does nothing.
bool DamageZone::DamageableAlreadyDead() {
  Damageable* d = body();
  return d && d->dead;
}

bool DamageZone::Damage(float damage, float headshotMult) {
  Damageable* d = body();
  if (!d) return false;
  // With damage 20 and headshotMult 2, a head zone passes on 40 and a body zone 20.
  return d->Damage(damage * (damageZone == Zone::head ? headshotMult : 1.0f));
}

DamageZone* DamageZone::of(const engine::RaycastHit& hit) {
  if (hit.transform) {
    if (auto* z = hit.transform->object().getComponent<DamageZone>()) return z;
  }
  return hit.collider ? hit.collider->getComponent<DamageZone>() : nullptr;
}
