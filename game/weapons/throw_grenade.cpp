/*
 * Throws one grenade per activation: switching on arms the component, and the first frame with
 * both a template and a start point disarms it and throws.
 */
#include "game/weapons/throw_grenade.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/physics/rigid_body.h"
#include "game/weapons/thrower.h"

GW_DEFINE_TYPE(ThrowGrenade) {
  t.field("grenade", &ThrowGrenade::grenade);
  t.field("startPoint", &ThrowGrenade::startPoint);
  t.field("throwForce", &ThrowGrenade::throwForce);
}

void ThrowGrenade::activated() { armed_ = true; }

void ThrowGrenade::frame() {
  if (!armed_ || !grenade || !startPoint) return;
  armed_ = false;
  engine::SceneObject& thrown = engine::instantiate(*grenade, startPoint->position(), startPoint->rotation());
  markThrower(thrown, object());
  if (auto* body = thrown.getComponent<engine::RigidBody>()) {
    // An impulse acts once and is divided by mass: 15 gives a body of mass 3 a speed change of 5.
    body->addForce(startPoint->forward() * throwForce, engine::ForceMode::Impulse);
  }
}
