/*
 * Flies a pooled bullet and reports what it strikes. A hit can come from the path sweep in frame()
 * or from a physics contact; both end in Impact(), where the inPool check lets only the first one
 * count. The three-argument Initialize() supplies the body, gun and callback after the pool has
 * activated the object.
 */
#include "game/gunframework/shot_helper.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/fx/trail_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/settings.h"
#include "game/gunframework/gun_object.h"
#include "game/gunframework/shot_trail_helper.h"

GW_DEFINE_TYPE(ShotHelper) {
  t.base<PooledObject>();
  t.field("rigidbody", &ShotHelper::rigidbody);
  t.field("dmgLayer", &ShotHelper::dmgLayer);
  t.field("tr", &ShotHelper::tr);
  t.field("gunShotFrom", &ShotHelper::gunShotFrom);
}

void ShotHelper::Initialize(engine::RigidBody* body, GunObject* gun, ImpactCall impactCall) {
  Unpool();
  rigidbody = body;
  gunShotFrom = gun;
  onImpact = std::move(impactCall);
  tr = object().getComponentInChildren<engine::TrailRenderer>();
  // The sweep starts from here, so the bullet must be in place before this call; otherwise the
  // first trace would run from its old position.
  lastPosition_ = centre();
  startRoutine(ShowOnOverlayForAMoment(object(), true));
}

// Without a sphere collider the default radius and a zero centre offset stay in force.
void ShotHelper::firstFrame() {
  if (auto* sphere = getComponent<engine::SphereCollider>()) {
    radius_ = sphere->radius;
    centre_ = sphere->center;
  }
}

engine::Vec3 ShotHelper::centre() const { return transform().transformPoint(centre_); }

void ShotHelper::SweepPath() {
  const engine::Vec3 now = centre();
  const engine::Vec3 from = lastPosition_;
  // Stored before any return, so consecutive sweeps join without gaps.
  lastPosition_ = now;
  const engine::Vec3 motion = now - from;
  const float length = glm::length(motion);
  if (length <= 0) return;
  const int layer = object().layer();
  // A layer outside the matrix collides with everything the default query mask allows.
  const uint32_t collides =
      layer >= 0 && layer < engine::kLayerCount ? engine::physicsSettings().collisionMatrix[layer] : 0xffffffffu;
  const engine::LayerMask mask{collides & engine::physics::defaultQueryMask().bits};
  // The ray starts at the centre, so the radius is added to reach what the sphere's front touches:
  // 2 units of motion with radius 0.05 trace 2.05.
  for (const engine::RaycastHit& hit : engine::physics::raycastAll(from, motion, length + radius_, mask)) {
    if (!hit.collider || hit.collider->object().isDescendantOf(object()) || &hit.collider->object() == &object()) {
      continue;
    }
    Impact(hit.point, impactFacing(hit.normal));
    return;
  }
}

void ShotHelper::frame() {
  PooledObject::frame();
  if (inPool) return;
  SweepPath();
  // The sweep may just have pooled the bullet, and a pooled body must not be pushed.
  if (inPool || !rigidbody || !gunShotFrom) return;
  // Scaling the impulse by frame time keeps the push per second independent of frame rate: a force
  // of 200 over 0.01 s adds 2.
  rigidbody->addForce(transform().forward() * (gunShotFrom->additiveForce * engine::deltaTime()),
                      engine::ForceMode::Impulse);
}

void ShotHelper::contactBegan(const engine::Contact& contact) { Impact(contact.point, impactFacing(contact.normal)); }

void ShotHelper::Impact(engine::Vec3 point, engine::Vec3 normal) {
  if (inPool) return;
  if (onImpact) onImpact(point, normal);
  Pool();
}

// The countdown also ends here, so a bullet that hits nothing is reset too.
void ShotHelper::Pool() {
  if (rigidbody) {
    rigidbody->setVelocity(engine::vec3::zero);
    rigidbody->setAngularVelocity(engine::vec3::zero);
  }
  if (tr) tr->clear();
  PooledObject::Pool();
}
