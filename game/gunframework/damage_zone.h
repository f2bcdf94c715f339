#pragma once
// A collider of a damageable body, on the damage layer: the body itself or its head, whose hits a gun
// multiplies by its head-shot factor.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class Damageable;
namespace engine {
struct RaycastHit;
}

class DamageZone : public engine::Component {
 public:
  GW_REFLECT(DamageZone);

  enum class Zone : int { body = 0, head = 1 };

  Zone damageZone = Zone::body;
  engine::Ref<Damageable> damageable;

  void firstFrame() override;
  bool DamageableAlreadyDead();
  // Hurts the body by damage, times headshotMult for a head zone; true when it killed.
  bool Damage(float damage, float headshotMult);

  // The zone a query hit: on the hit's transform, else on the collider's own object.
  static DamageZone* of(const engine::RaycastHit& hit);

 private:
  Damageable* body();
};
