/*
 * Sets the velocity once, replacing any the body had, so its mass plays no part. With the defaults
 * y lands in 0.5..1 and x and z in -0.1..0.1.
 */
#include "game/player/force.h"

#include "engine/core/builder.h"
#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"

GW_DEFINE_TYPE(Force) {
  t.field("upForce", &Force::upForce);
  t.field("sideForce", &Force::sideForce);
}

void Force::firstFrame() {
  auto* body = getComponent<engine::RigidBody>();
  if (!body) return;
  body->setVelocity({engine::random::range(-sideForce, sideForce), engine::random::range(upForce * 0.5f, upForce),
                     engine::random::range(-sideForce, sideForce)});
}
