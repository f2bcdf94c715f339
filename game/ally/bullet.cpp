/*
 * Flies a bullet towards the transform given to Seek, one step per frame, until the distance left
 * fits into a step. HitTarget then spawns the effect, deals the damage and destroys the bullet.
 * Seek has to run before the first frame(), because a bullet without a target destroys itself
 * there.
 */
#include "game/ally/bullet.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "game/enemies/health/enemy_health.h"

GW_DEFINE_TYPE(Bullet) {
  t.field("target", &Bullet::target);
  t.field("speed", &Bullet::speed);
  t.field("damage", &Bullet::damage);
  t.field("explosionRadius", &Bullet::explosionRadius);
  t.field("impactEffect", &Bullet::impactEffect);
}

void Bullet::Seek(engine::Transform& _target) { target = &_target; }

void Bullet::frame() {
  if (!target) {
    engine::destroy(object());
    return;
  }
  const engine::Vec3 here = transform().position();
  const engine::Vec3 to = target->position() - here;
  const float step = speed * engine::deltaTime();
  // At speed 70 and 60 frames per second a step is about 1.17 units, so a target 1 unit away is
  // hit now. Without this test the bullet would fly past it and turn back.
  if (glm::length(to) <= step) {
    HitTarget();
    return;
  }
  transform().translate(engine::normalizedOrZero(to) * step, engine::Space::World);
  transform().lookAt(target->position());
}

void Bullet::HitTarget() {
  if (impactEffect) {
    engine::SceneObject& effect = engine::instantiate(*impactEffect, transform().position(), transform().rotation());
    engine::destroy(effect, 5);
  }
  if (explosionRadius > 0) {
    Explode();
  } else {
    // The target can be dereferenced here because frame() has tested it earlier in the same call.
    Damage(*target);
  }
  engine::destroy(object());
}

void Bullet::Explode() {
  for (engine::Collider* c : engine::physics::overlapSphere(transform().position(), explosionRadius)) {
    // The target gets no direct damage in this mode: it is hurt only if it has the tag and a
    // collider inside the sphere.
    if (c->object().compareTag("Enemy")) Damage(c->object().transform());
  }
}

void Bullet::Damage(engine::Transform& enemy) const {
  if (EnemyHealth* health = enemy.object().getComponent<EnemyHealth>()) {
    health->TakeDamage(static_cast<float>(damage));
  }
}
