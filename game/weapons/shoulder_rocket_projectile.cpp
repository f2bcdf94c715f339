/*
 * Ends a rocket in one of two ways, by contact or by a timer started on its first frame, and the
 * two share one flag so that only the first takes effect. Both spawn the effect at the rocket's
 * position; the contact path alone adds the blast.
 */
#include "game/weapons/shoulder_rocket_projectile.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/weapons/blast.h"
#include "game/weapons/thrower.h"

GW_DEFINE_TYPE(ShoulderRocketProjectile) {
  t.field("radius", &ShoulderRocketProjectile::radius);
  t.field("ExplosionFx", &ShoulderRocketProjectile::ExplosionFx);
  t.field("rb", &ShoulderRocketProjectile::rb);
}

namespace {
constexpr float kLifetime = 4;
constexpr float kDamage = 500;
constexpr float kRagdollForce = 500;
}  // namespace

void ShoulderRocketProjectile::firstFrame() { startRoutine(Expire()); }

engine::Routine ShoulderRocketProjectile::Expire() {
  co_await engine::seconds(kLifetime);
  // A contact in the same frame may have ended the rocket already, and its object lives until that
  // frame closes.
  if (gone_) co_return;
  gone_ = true;
  spawnExplosion(ExplosionFx, transform().position(), engine::Quat{1, 0, 0, 0});
  engine::destroy(object());
}

void ShoulderRocketProjectile::contactBegan(const engine::Contact& contact) {
  if (gone_ || (contact.collider && isOwnThrower(object(), *contact.collider))) return;
  // Set before the blast, so a rocket touching two colliders at once explodes for the first and
  // ignores the second.
  gone_ = true;
  spawnExplosion(ExplosionFx, transform().position(), engine::Quat{1, 0, 0, 0});
  Explode();
  engine::destroy(object());
}

void ShoulderRocketProjectile::Explode() {
  rocketBlast(transform().position(), radius, kDamage, kRagdollForce, &object().root(), true);
}
