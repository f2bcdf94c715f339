/*
 * Turns one activation into one launch: switching on sets a flag, and the next frame that finds
 * both a template and a barrel clears it and spawns the rocket.
 */
#include "game/weapons/projectile.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/physics/rigid_body.h"
#include "game/weapons/thrower.h"

GW_DEFINE_TYPE(Projectile) {
  t.field("projectilePrefab", &Projectile::projectilePrefab);
  t.field("barrelEnd", &Projectile::barrelEnd);
}

namespace {
constexpr float kLaunchForce = 5000;
}

void Projectile::activated() { armed_ = true; }

void Projectile::frame() {
  if (!armed_ || !projectilePrefab || !barrelEnd) return;
  armed_ = false;
  engine::SceneObject& rocket = engine::instantiate(*projectilePrefab, barrelEnd->position(), barrelEnd->rotation());
  // Stamped before the push, so the rocket's first contact can already recognise its launcher.
  markThrower(rocket, object());
  if (auto* body = rocket.getComponent<engine::RigidBody>()) body->addForce(barrelEnd->forward() * kLaunchForce);
}
