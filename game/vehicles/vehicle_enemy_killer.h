#pragma once
// The volume at a car's front: an enemy-AI enemy (tagged "Respawn") that it runs into takes `damage`
// from the player, with the car's root as the attacker and a ragdoll push of 200, and the number
// floats up from it. Other colliders, and "Respawn" colliders without an AI agent, are left alone.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class EnemyHealth;

class VehicleEnemyKiller : public engine::Component {
 public:
  GW_REFLECT(VehicleEnemyKiller);

  engine::Ref<EnemyHealth> enemyHealth;  // not read
  int damage = 100;

  void triggerEntered(engine::Collider& other) override;
};
