/*
 * Runs a rocket whose fuse, solid contacts and trigger volume all lead to the same explosion
 * routine. The exploded flag is shared by the three paths and keeps the fuse from firing after an
 * earlier hit. The trigger path also stops the enemy that entered and hands its delayed end to a
 * routine running on that enemy.
 */
#include "game/weapons/projectile_destoy.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/nav/nav_agent.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/health/enemy_health.h"
#include "game/props/destroy.h"
#include "game/weapons/blast.h"
#include "game/weapons/grenade.h"
#include "game/weapons/thrower.h"

GW_DEFINE_TYPE(ProjectileDestoy) {
  t.field("damage", &ProjectileDestoy::damage);
  t.field("delay", &ProjectileDestoy::delay);
  t.field("radius", &ProjectileDestoy::radius);
  t.field("force", &ProjectileDestoy::force);
  t.field("explosionEffect", &ProjectileDestoy::explosionEffect);
  t.field("rocket", &ProjectileDestoy::rocket);
}

namespace {
constexpr float kRemoveAfter = 5;
constexpr float kBlastHealth = -100;

bool setsOff(const engine::SceneObject& o) {
  return o.compareTag("Target") || o.compareTag("Concrete") || o.compareTag("Metal") || o.compareTag("Enemy");
}
}  // namespace

void ProjectileDestoy::firstFrame() {
  // The fuse is copied from `delay` once, so a later change to `delay` does not move it.
  countdown_ = delay;
  grenade = getComponent<Grenade>();
}

void ProjectileDestoy::frame() {
  countdown_ -= engine::deltaTime();
  // The rocket keeps running frames after a hit, until its delayed removal. With a delay of 2, a
  // hit at 0.5 s leaves 1.5 s on the countdown, which runs out before the removal at 5.5 s; the
  // flag stops a second blast there.
  if (countdown_ <= 0 && !hasExploded_) {
    Explode();
    hasExploded_ = true;
  }
}

void ProjectileDestoy::contactBegan(const engine::Contact& contact) {
  if (!contact.collider || isOwnThrower(object(), *contact.collider)) return;
  if (!setsOff(contact.collider->object())) return;
  Explode();
  hasExploded_ = true;
}

void ProjectileDestoy::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Enemy") || isOwnThrower(object(), other)) return;
  EnemyHealth = other.object().getComponent<::EnemyHealth>();
  zombie = engine::findWithTag("Enemy");
  if (!zombie) return;
  if (grenade) grenade->setEnabled(true);
  Explode();
  hasExploded_ = true;
  nav = other.object().getComponent<engine::NavAgent>();
  anim = other.object().getComponent<engine::AnimationController>();
  if (anim) anim->setEnabled(false);
  if (nav) nav->speed = 0;
  // Hosted by the enemy: the rocket is gone long before the body is.
  if (EnemyHealth) EnemyHealth->startRoutine(FinishEnemy(EnemyHealth));
}

// Static and given its own handle, so it needs nothing from the rocket. The handle is tested after
// each wait, as the enemy may be removed meanwhile; the whole sequence takes 1 + 2 = 3 s.
engine::Routine ProjectileDestoy::FinishEnemy(engine::Ref<::EnemyHealth> enemy) {
  co_await engine::seconds(1);
  if (enemy) enemy->SetHealth(kBlastHealth);
  engine::log::debug("enemy mil gaya");
  co_await engine::seconds(2);
  engine::log::debug("destroy karo enemy");
  if (enemy) {
    if (auto* remover = enemy->getComponent<Destroy>()) remover->setEnabled(true);
  }
}

void ProjectileDestoy::Explode() {
  const engine::Vec3 centre = transform().position();
  spawnExplosion(explosionEffect, centre, transform().rotation());
  for (engine::AiAgent* agent : blastReach(centre, radius).agents) agent->kill();
  // The reach is queried afresh after the kills, so the push goes to the bodies present at that
  // point.
  for (engine::RigidBody* body : blastReach(centre, radius).bodies) body->addExplosionForce(force, centre, radius);
  if (rocket) engine::destroy(*rocket);
  engine::destroy(object(), kRemoveAfter);
}
