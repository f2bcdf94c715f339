#include "game/weapons/helicopter_rocket.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/weapons/blast.h"
#include "game/weapons/thrower.h"

GW_DEFINE_TYPE(HelicopterRocket) {
  t.field("radius", &HelicopterRocket::radius);
  t.field("ExplosionFx", &HelicopterRocket::ExplosionFx);
  t.field("rb", &HelicopterRocket::rb);
  t.field("target", &HelicopterRocket::target);
  t.field("speed", &HelicopterRocket::speed);
}

namespace {
constexpr float kDamage = 50;
constexpr float kRagdollForce = 400;
// How long a rocket flies on without a target before it is removed.
constexpr float kUntargetedLifetime = 4;
}  // namespace

void HelicopterRocket::Seek(engine::Transform* _target) { target = _target; }

void HelicopterRocket::firstFrame() { rb = getComponent<engine::RigidBody>(); }

void HelicopterRocket::frame() {
  const float step = speed * engine::deltaTime();
  if (!target) {
    transform().translate(transform().forward() * step, engine::Space::World);
    withoutTarget_ += engine::deltaTime();
    if (withoutTarget_ >= kUntargetedLifetime && !gone_) {
      gone_ = true;
      engine::destroy(object());
    }
    return;
  }
  const engine::Vec3 d = target->position() - transform().position();
  if (glm::length(d) <= step) {
    // Within one frame's travel it goes the rest of the way and waits there, inside the target's
    // body, for the contact: held short of it, a rocket at a low frame rate could hover off the
    // target's surface for good.
    engine::log::debug("we hit something");
    transform().setPosition(target->position());
    return;
  }
  // The rocket points where it flies, so that one whose target is gone flies straight on.
  const engine::Vec3 heading = glm::normalize(d);
  transform().setRotation(engine::lookRotation(heading));
  transform().translate(heading * step, engine::Space::World);
}

void HelicopterRocket::contactBegan(const engine::Contact& contact) {
  if (gone_ || (contact.collider && isOwnThrower(object(), *contact.collider))) return;
  gone_ = true;
  spawnExplosion(ExplosionFx, transform().position(), engine::Quat{1, 0, 0, 0});
  Explode();
  engine::destroy(object());
}

void HelicopterRocket::Explode() {
  rocketBlast(transform().position(), radius, kDamage, kRagdollForce, &object().root(), false);
}
