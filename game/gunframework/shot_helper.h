#pragma once
// A physical bullet: pushed along its forward axis every frame by its gun's additiveForce; on its
// first contact it reports the point and the surface normal to the gun controller (which places the
// impact) and goes back to its pool with its velocity and trail cleared. Its children are on the
// "Overlay" layer for its first 0.1 s. A bullet fast enough to pass through a thin target between two
// physics steps still hits it: every frame its path since the last one is traced against the layers
// it collides with.
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"
#include "game/gunframework/pooled_object.h"

class GunObject;
namespace engine {
class RigidBody;
class TrailRenderer;
struct Contact;
}  // namespace engine

class ShotHelper : public PooledObject {
 public:
  GW_REFLECT(ShotHelper);
  using ImpactCall = std::function<void(engine::Vec3 point, engine::Vec3 normal)>;

  engine::Ref<engine::RigidBody> rigidbody;
  ImpactCall onImpact;
  engine::LayerMask dmgLayer = engine::LayerMask::none();
  engine::Ref<engine::TrailRenderer> tr;
  GunObject* gunShotFrom = nullptr;

  // Taking a shot from its pool as any pooled object, or with what it needs to fly.
  using PooledObject::Initialize;
  void Initialize(engine::RigidBody* body, GunObject* gun, ImpactCall impactCall);
  void firstFrame() override;
  void frame() override;
  void contactBegan(const engine::Contact& contact) override;
  void Pool() override;

 protected:
  // Raises the impact once, then goes back to the pool.
  void Impact(engine::Vec3 point, engine::Vec3 normal);
  // The way the impact faces for a hit on a surface with this normal.
  virtual engine::Vec3 impactFacing(const engine::Vec3& surfaceNormal) const { return surfaceNormal; }

 private:
  void SweepPath();
  engine::Vec3 centre() const;

  engine::Vec3 lastPosition_{0, 0, 0};  // of the sphere's centre
  engine::Vec3 centre_{0, 0, 0};
  float radius_ = 0.05f;
};
