/*
 * Forwards velocities, forces and sleep to the physics world while the body is a member of it.
 * Outside the world, velocities are read from and written to the component's own copies, which the
 * world takes over on joining and fills again on leaving, while forces and sleep requests are
 * dropped.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/builder.h"
#include "engine/physics/physics_world.h"

namespace engine {

GW_DEFINE_TYPE(RigidBody) {
  t.field("mass", &RigidBody::mass);
  t.field("drag", &RigidBody::drag);
  t.field("angularDrag", &RigidBody::angularDrag);
  t.field("useGravity", &RigidBody::useGravity);
  t.field("isKinematic", &RigidBody::isKinematic);
  t.field("freezeRotation", &RigidBody::freezeRotation);
  t.field("interpolate", &RigidBody::interpolate);
  t.method("WakeUp", &RigidBody::wakeUp);
  t.method("Sleep", &RigidBody::sleep);
}

RigidBody::~RigidBody() {
  // After deactivated() world_ is already null, since removeBody clears it, so the body is taken
  // out once.
  if (world_) world_->removeBody(*this);
}

void RigidBody::activated() { PhysicsWorld::of(Runtime::current()).addBody(*this); }
void RigidBody::deactivated() {
  if (world_) world_->removeBody(*this);
}

Vec3 RigidBody::velocity() const { return world_ ? world_->velocity(*this) : velocity_; }
void RigidBody::setVelocity(const Vec3& v) {
  if (world_) {
    world_->setVelocity(*this, v);
  } else {
    velocity_ = v;
  }
}

Vec3 RigidBody::angularVelocity() const { return world_ ? world_->angularVelocity(*this) : angularVelocity_; }
void RigidBody::setAngularVelocity(const Vec3& w) {
  if (world_) {
    world_->setAngularVelocity(*this, w);
  } else {
    angularVelocity_ = w;
  }
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
  if (world_) world_->applyForce(*this, force, nullptr, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  if (world_) world_->applyForce(*this, force, &position, mode);
}

void RigidBody::addExplosionForce(float force, const Vec3& centre, float radius, ForceMode mode) {
  if (!world_) return;
  const Vec3 away = world_->centreOfMass(*this) - centre;
  const float distance = glm::length(away);
  if (radius > 0 && distance >= radius) return;
  // With force 100 and radius 10, a body 4 away gets 60; a radius of zero or less means no limit
  // and no falloff.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // At the centre itself there is no direction to normalise, so the push goes up.
  const Vec3 direction = distance > 1e-6f ? away / distance : vec3::up;
  world_->applyForce(*this, direction * (force * falloff), nullptr, mode);
}

void RigidBody::sleep() {
  if (world_) world_->setSleeping(*this, true);
}
void RigidBody::wakeUp() {
  if (world_) world_->setSleeping(*this, false);
}
bool RigidBody::isSleeping() const { return world_ && world_->isSleeping(*this); }

}  // namespace engine
