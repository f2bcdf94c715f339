/*
 * Collects the components on the colliders within a sphere and applies a rocket's effects to them.
 * rocketBlast() has blastReach() build the complete lists first, then goes through agents, enemies
 * and, on request, barrels. Components are looked up on each collider's own object, so one that
 * sits on a parent is not found.
 */
#include "game/weapons/blast.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/props/barrel.h"

namespace {
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
  // Lookups that found nothing arrive as null and are dropped here. For an enemy with three
  // colliders in reach, the second and third calls find it listed and add nothing.
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

BlastReach blastReach(const engine::Vec3& centre, float radius) {
  BlastReach reach;
  for (engine::Collider* c : engine::physics::overlapSphere(centre, radius)) {
    engine::SceneObject& o = c->object();
    addOnce(reach.enemies, o.getComponent<EnemyHealth>());
    addOnce(reach.agents, o.getComponent<engine::AiAgent>());
    addOnce(reach.barrels, o.getComponent<Barrel>());
    // rocketBlast() uses the other three lists and does not read this one.
    addOnce(reach.bodies, o.getComponent<engine::RigidBody>());
  }
  return reach;
}

void spawnExplosion(const engine::Template* effect, const engine::Vec3& position, const engine::Quat& rotation) {
  if (effect) engine::instantiate(*effect, position, rotation);
}

void rocketBlast(const engine::Vec3& centre, float radius, float damage, float ragdollForce,
                 engine::SceneObject* attacker, bool setsBarrelsBurning) {
  const BlastReach reach = blastReach(centre, radius);
  // A blast may have no attacker; the damage then goes out with a null source transform.
  engine::Transform* from = attacker ? &attacker->transform() : nullptr;
  for (engine::AiAgent* agent : reach.agents) {
    agent->damage(damage, engine::AttackerType::Player, from, ragdollForce, false);
    WaveSpawner::EnemiesAlive -= 1;
  }
  for (EnemyHealth* enemy : reach.enemies) {
    WaveSpawner::EnemiesAlive -= 1;
    // Health is set to zero whatever it was, so `damage` plays no part for these enemies.
    enemy->SetHealth(0);
    enemy->EnemyDeath();
  }
  if (!setsBarrelsBurning) return;
  for (Barrel* barrel : reach.barrels) {
    barrel->health = 0;
    barrel->barrelbool = true;
  }
}
