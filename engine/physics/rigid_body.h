#pragma once
// Rigid bodies: simulated (or, when kinematic, transform-driven) bodies made of the colliders on their
// object and its children. The physics step writes a dynamic body's pose back to its transform;
// setting the transform moves the body there.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

enum class ForceMode {
  Force,           // newtons, applied over the next physics step
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton seconds, applied at once
  VelocityChange,  // metres per second, added at once whatever the mass
};

class RigidBody : public Component {
 public:
  GW_REFLECT(RigidBody);
  ~RigidBody() override;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  bool interpolate = false;  // transforms show the pose between the last two steps

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(const Vec3& w);

  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `centre`: full `force` at the centre, falling linearly to zero at
  // `radius` (and beyond), measured to the body's centre of mass.
  void addExplosionForce(float force, const Vec3& centre, float radius, ForceMode mode = ForceMode::Force);

  void sleep();
  void wakeUp();
  bool isSleeping() const;

  void activated() override;
  void deactivated() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;
  // Velocities kept while the body is not in the world.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
};

}  // namespace engine
