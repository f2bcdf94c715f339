#include "game/gunframework/shot_helper.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/fx/trail_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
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
  startRoutine(ShowOnOverlayForAMoment(object(), true));
}

void ShotHelper::frame() {
  PooledObject::frame();
  if (inPool || !rigidbody || !gunShotFrom) return;
  rigidbody->addForce(transform().forward() * (gunShotFrom->additiveForce * engine::deltaTime()),
                      engine::ForceMode::Impulse);
}

void ShotHelper::contactBegan(const engine::Contact& contact) { Impact(contact.point, contact.normal); }

void ShotHelper::Impact(engine::Vec3 point, engine::Vec3 normal) {
  if (inPool) return;
  if (onImpact) onImpact(point, normal);
  Pool();
}

void ShotHelper::Pool() {
  if (rigidbody) {
    rigidbody->setVelocity(engine::vec3::zero);
    rigidbody->setAngularVelocity(engine::vec3::zero);
  }
  if (tr) tr->clear();
  PooledObject::Pool();
}
