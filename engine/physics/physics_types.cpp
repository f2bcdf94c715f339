/*
 * Passes the collider classes, the rigid body and the character controller to registerType, one
 * call per type; a new physics component needs its own line here.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/builder.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void registerPhysicsTypes() {
  registerType<Collider>();
  registerType<BoxCollider>();
  registerType<SphereCollider>();
  registerType<CapsuleCollider>();
  registerType<MeshCollider>();
  registerType<RigidBody>();
  registerType<CharacterController>();
}

}  // namespace engine
