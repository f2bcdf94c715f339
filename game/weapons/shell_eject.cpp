/*
 * Spawns casings at the port's own position on a game-time schedule and gives each a velocity
 * picked from four fixed variants.
 */
#include "game/weapons/shell_eject.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"

GW_DEFINE_TYPE(ShellEject) {
  t.field("bulletCasing", &ShellEject::bulletCasing);
  t.field("ejectSpeed", &ShellEject::ejectSpeed);
  t.field("fireRate", &ShellEject::fireRate);
  t.field("nextFire", &ShellEject::nextFire);
}

void ShellEject::frame() {
  const engine::Input& in = engine::Runtime::current().service<engine::Input>();
  if (!in.mouseButton(0) || engine::gameTime() <= nextFire) return;
  // At game time 2.00 with a rate of 0.1 the next casing waits until the clock has passed 2.10.
  // The time advances even when no template is set.
  nextFire = engine::gameTime() + fireRate;
  if (!bulletCasing) return;
  const engine::Transform& port = transform();
  engine::SceneObject& casing = engine::instantiate(*bulletCasing, port.position(), port.rotation());
  // Local to the port: always 3 to the negative x side, 4 or 5 up, and 0 or 1 towards negative z,
  // each choice at even odds.
  const engine::Vec3 local{-3, scatter_.value01() < 0.5f ? 4.0f : 5.0f, scatter_.value01() < 0.5f ? 0.0f : -1.0f};
  if (auto* body = casing.getComponent<engine::RigidBody>()) body->setVelocity(port.transformDirection(local));
}
