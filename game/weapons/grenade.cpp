/*
 * Counts a fuse down and sets off one blast when it runs out. The blast keeps a fixed order:
 * effect, enemy deaths, agents, the push on rigid bodies, and last the removal of the object
 * itself.
 */
#include "game/weapons/grenade.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/weapons/blast.h"

GW_DEFINE_TYPE(Grenade) {
  t.field("delay", &Grenade::delay);
  t.field("radius", &Grenade::radius);
  t.field("force", &Grenade::force);
  t.field("explosionEffect", &Grenade::explosionEffect);
}

namespace {
// Health an enemy is left with by a blast that kills it outright.
constexpr float kBlastHealth = -100;
}  // namespace

// `delay` is copied once, so changing it after the first frame does not move a running countdown.
void Grenade::firstFrame() { countdown_ = delay; }

void Grenade::frame() {
  countdown_ -= engine::deltaTime();
  if (countdown_ <= 0 && !hasExploded_) {
    Explode();
    hasExploded_ = true;
  }
}

void Grenade::Explode() {
  const engine::Vec3 centre = transform().position();
  spawnExplosion(explosionEffect, centre, transform().rotation());
  const BlastReach kills = blastReach(centre, radius);
  for (EnemyHealth* enemy : kills.enemies) {
    // Health and the alive count are both updated before EnemyDeath() runs, so it already sees the
    // new values.
    enemy->SetHealth(kBlastHealth);
    WaveSpawner::EnemiesAlive -= 1;
    enemy->EnemyDeath();
  }
  for (engine::AiAgent* agent : kills.agents) agent->kill();
  // Asked again: the deaths above have taken colliders out of reach.
  for (engine::RigidBody* body : blastReach(centre, radius).bodies) body->addExplosionForce(force, centre, radius);
  engine::destroy(object());
}
