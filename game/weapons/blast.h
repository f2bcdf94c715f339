#pragma once
// What an explosion reaches: the colliders within a radius of a point (one overlap query; trigger
// volumes are not seen), sorted by what they belong to. An enemy, barrel or body with several colliders
// in reach is listed once, in the order its first collider was returned, so one explosion never counts
// or hurts it twice.
#include <vector>

#include "engine/math/math.h"

namespace engine {
class AiAgent;
class RigidBody;
class SceneObject;
class Template;
}  // namespace engine

class Barrel;
class EnemyHealth;

struct BlastReach {
  std::vector<EnemyHealth*> enemies;
  std::vector<engine::AiAgent*> agents;
  std::vector<Barrel*> barrels;
  std::vector<engine::RigidBody*> bodies;
};

BlastReach blastReach(const engine::Vec3& centre, float radius);

// Spawns an explosion effect (when there is one) at a point.
void spawnExplosion(const engine::Template* effect, const engine::Vec3& position, const engine::Quat& rotation);

// The rocket blast: each enemy of the AI package takes `damage` from the player (with `ragdollForce`,
// the attacker being `attacker`) and leaves the count of enemies alive; each of the game's own enemies
// leaves the count and dies; with `setsBarrelsBurning` each barrel is set burning.
void rocketBlast(const engine::Vec3& centre, float radius, float damage, float ragdollForce,
                 engine::SceneObject* attacker, bool setsBarrelsBurning);
