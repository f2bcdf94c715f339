// The gun controller's shots: fire modes, rays and physical bullets, impacts, recoil and sounds.
#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/math/random.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigid_body.h"
#include "game/gunframework/damage_object.h"
#include "game/gunframework/damage_zone.h"
#include "game/gunframework/gun_bullet_spawn.h"
#include "game/gunframework/gun_controller.h"
#include "game/gunframework/gun_controller_helper.h"
#include "game/gunframework/gun_controller_ui.h"
#include "game/gunframework/gun_handler.h"
#include "game/gunframework/pooled_object.h"
#include "game/gunframework/shot_helper.h"
#include "game/gunframework/shot_trail_helper.h"
#include "game/player/camera_movement.h"

// Handles one pull of the trigger. fireTimer holds off the next one for firerate seconds; single
// shots and bursts also keep shootingGun set until their routine ends, while automatic fire
// finishes within this call.
void GunController::FireGun() {
  GunHandler* gun = gunHandler.get();
  if (!gun || !gun->gun || gun->isReloading() || gun->NoAmmo()) return;
  const GunObject& g = *gun->gun;
  shootingGun = true;
  fireTimer = g.firerate;
  switch (g.shooting) {
    case GunObject::ShootType::burst:
      PlayShotSFX();
      // burstTime is split over the shots: 0.3 s and 3 shots give 0.1 s each. BurstShot calls
      // ShootGun itself for each shot, so there is no call here.
      startRoutine(BurstShot(gun, g.burstTime / static_cast<float>(std::max(g.burstShot, 1))));
      break;
    case GunObject::ShootType::auto_:
      PlayShotSFX();
      SimulateShot(*gun);
      ApplyRecoil(*gun, g.firerate);
      if (!gun->ShootGun()) AutoReloadGun(gun->gunIndex);
      shootingGun = false;
      // Returning here skips the reset below, so an automatic gun keeps its wind-up while the
      // trigger is held; the other modes must wind up afresh.
      return;
    case GunObject::ShootType::semi:
      PlayShotSFX();
      startRoutine(SingleShot(gun, g.firerate / static_cast<float>(std::max(semiCalculations, 1))));
      if (!gun->ShootGun()) AutoReloadGun(gun->gunIndex);
      break;
  }
  fireDelayTimer = 0;
}

// The sub-steps keep to the fire interval as a whole: a step that a long frame made late is followed
// at once by the ones that are due, so that frames longer than a sub-step do not slow the gun down.
engine::Routine GunController::SingleShot(engine::Ref<GunHandler> handler, float addTime) {
  SimulateShot(*handler);
  const double start = engine::gameTime();
  // FireGunHandler has set continuousShots to 0, so with 16 semiCalculations the recoil is sampled
  // at 1 to 16.
  for (int i = 0; i < semiCalculations; ++i) {
    continuousShots += 1;
    if (handler) ApplyRecoil(*handler, addTime);
    // Due times count from the start, so lateness does not add up. With addTime 0.01 and a first
    // wake-up at 0.035, the steps due at 0.02 and 0.03 run at once, and the one due at 0.04 waits
    // 0.005.
    const double due = start + addTime * static_cast<double>(i + 1);
    if (i + 1 == semiCalculations || engine::gameTime() < due) {
      co_await engine::seconds(static_cast<float>(due - engine::gameTime()));
    }
  }
  shootingGun = false;
}

engine::Routine GunController::BurstShot(engine::Ref<GunHandler> handler, float shotTime) {
  // Read once up front, because the gun may be gone after a wait; the loop tests the handle again
  // before each shot.
  const int shots = handler->gun->burstShot;
  for (int i = 0; i < shots && handler; ++i) {
    SimulateShot(*handler);
    continuousShots += 1;
    ApplyRecoil(*handler, shotTime);
    if (handler->ShootGun()) {
      co_await engine::seconds(shotTime);
    } else {
      AutoReloadGun(handler->gunIndex);
      co_await engine::nextFrame();
    }
  }
  // Reached even if the gun vanished during the burst; otherwise shootingGun would stay set and
  // block firing.
  shootingGun = false;
}

void GunController::PlayShotSFX() {
  const GunHandler* gun = gunHandler.get();
  if (!source || !gun || !gun->gun) return;
  if (engine::AudioClip* clip = gun->gun->GetRandomShootSFX()) source->playOneShot(clip);
}

void GunController::SimulateShot() {
  if (GunHandler* gun = gunHandler.get()) SimulateShot(*gun);
}

void GunController::SimulateShot(GunHandler& handler) {
  if (!handler.gun) return;
  // Each bullet draws its own random direction. Ammunition is not touched here: the fire modes
  // call ShootGun once per shot, whatever bulletsPerShot is.
  for (int i = 0; i < handler.gun->bulletsPerShot; ++i) {
    if (handler.gun->shootType == GunObject::GunType::raycast) {
      RaycastShot(handler);
    } else {
      RigidbodyShot(handler);
    }
  }
}

engine::Vec3 GunController::getShotDir(float spread) const {
  // Forward is 1, so the spread is a sideways offset per unit of distance: 0.1 means up to 2 units
  // off on each axis at 20. The vector is not normalised.
  return {engine::random::range(-spread, spread), engine::random::range(-spread, spread), 1};
}

engine::Transform& GunController::shotOrigin() const {
  return cameraMovement ? cameraMovement->transform() : transform();
}

engine::Vec3 GunController::muzzleOf(GunHandler& handler) const {
  return handler.bulletSpawn ? handler.bulletSpawn->transform().position() : shotOrigin().position();
}

void GunController::RaycastShot() {
  if (GunHandler* gun = gunHandler.get()) RaycastShot(*gun);
}

void GunController::RaycastShot(GunHandler& handler) {
  const GunObject& g = *handler.gun;
  // The ray leaves from the eye so that it follows the view; the tracer alone starts at the
  // muzzle.
  const engine::Transform& eye = shotOrigin();
  const engine::Vec3 origin = eye.position();
  const engine::Vec3 dir = eye.transformDirection(getShotDir(bulletSpread));
  engine::RaycastHit hit;
  engine::Vec3 end = origin + dir * g.bulletRange;
  if (engine::physics::raycast(origin, dir, &hit, g.bulletRange, collisionLayer)) {
    DamageZone* zone = nullptr;
    engine::RaycastHit zoneHit;
    const float d = glm::length(hit.point - origin);
    // Reaches just past the first surface, so a zone on the body that was hit is found while cover
    // still protects: behind a wall at 10, a zone at 12 lies beyond the reach of 10.05.
    if (engine::physics::raycast(origin, dir, &zoneHit, d + 0.05f, damageLayer)) zone = DamageZone::of(zoneHit);
    end = hit.point;
    CreateImpact(handler, hit.point, hit.normal);
    // Tested after CreateImpact, whose own damage may already have killed the target.
    if (zone && !zone->DamageableAlreadyDead()) {
      const bool killed = zone->Damage(g.bulletDamage, g.headshotMult);
      if (ui) ui->ShowHitmarker(killed);
    }
  }
  if (!helper) return;
  if (ShotTrailHelper* trail = helper->getAvailableTrail()) trail->Initialize(std::array{muzzleOf(handler), end});
}

void GunController::RigidbodyShot() {
  if (GunHandler* gun = gunHandler.get()) RigidbodyShot(*gun);
}

void GunController::RigidbodyShot(GunHandler& handler) {
  const GunObject& g = *handler.gun;
  ObjectPool* pool = handler.BulletPool();
  if (!g.rigidbodyBullet || !pool) return;
  PooledObject* bullet = pool->get();
  if (!bullet) return;
  const engine::Transform& eye = shotOrigin();
  // Normalised so that the spread does not add to the push; otherwise a wide shot would get more
  // force than a straight one.
  const engine::Vec3 dir = engine::normalizedOrZero(eye.transformDirection(getShotDir(bulletSpread)));
  bullet->transform().setPositionAndRotation(muzzleOf(handler), engine::lookRotation(dir, eye.up()));
  if (auto* damage = dynamic_cast<DamageObject*>(bullet)) damage->SetDamage(g.bulletDamage);
  auto* body = bullet->getComponent<engine::RigidBody>();
  if (!body) return;
  if (auto* shot = dynamic_cast<ShotHelper*>(bullet)) {
    // The bullet may outlive the gun or the controller (a scene that removes the player).
    engine::Ref<GunHandler> from(handler);
    engine::Ref<GunController> self(this);
    // The impact belongs to the gun that fired, even if another is selected when the bullet lands.
    shot->Initialize(body, handler.gun, [self, from](engine::Vec3 point, engine::Vec3 normal) {
      if (self && from) self->CreateImpact(*from, point, normal);
    });
  }
  // With canFireWhileDelayed, a half wound-up gun pushes with half its force: initialForce 40
  // gives 20.
  const float force = g.canFireWhileDelayed ? g.initialForce * DelayPercent() : g.initialForce;
  body->addForce(dir * force, engine::ForceMode::Impulse);
}

void GunController::CreateImpact(engine::Vec3 pos, engine::Vec3 normal) {
  if (GunHandler* gun = gunHandler.get()) CreateImpact(*gun, pos, normal);
}

void GunController::CreateImpact(GunHandler& handler, engine::Vec3 pos, engine::Vec3 normal) {
  ObjectPool* pool = handler.ImpactPool();
  if (!handler.gun || !handler.gun->impactEffect || !pool) return;
  PooledObject* impact = pool->get();
  if (!impact) return;
  // Must come before Simulate(): an explosion spreads its rays around the forward axis, which is
  // set here to the surface normal.
  impact->transform().setPositionAndRotation(pos, engine::lookRotation(normal, engine::vec3::up));
  auto* damage = dynamic_cast<DamageObject*>(impact);
  if (!damage) return;
  damage->SetDamage(handler.gun->bulletDamage);
  const int result = damage->Simulate();
  // A result of -1 shows no marker, 0 a plain hit and 1 a kill.
  if (result >= 0 && ui) ui->ShowHitmarker(result > 0);
}

void GunController::ApplyRecoil(float overTime) {
  if (GunHandler* gun = gunHandler.get()) ApplyRecoil(*gun, overTime);
}

void GunController::ApplyRecoil(GunHandler& handler, float overTime) {
  if (!handler.gun) return;
  const GunObject& g = *handler.gun;
  const float m = isAiming() ? g.aimDownMultiplier : 1.0f;
  engine::Vec3 r{0, 0, 0};
  switch (g.shooting) {
    case GunObject::ShootType::semi:
      r = g.recoil.GetRecoil(continuousShots, semiCalculations);
      break;
    case GunObject::ShootType::burst:
      r = g.recoil.GetRecoil(continuousShots, g.burstShot, 1);
      break;
    case GunObject::ShootType::auto_:
      r = g.recoil.GetRecoil(continuousShots, g.ammoClip, g.cyclesInClip);
      break;
  }
  if (cameraMovement) cameraMovement->AddRecoil(r * m, overTime);
  // GunRecoil multiplies the kick by the frame time, so it acts as a rate: a z of 2 over 0.1 s
  // adds up to about 0.2. The sideways part is drawn at random for each call.
  const engine::Vec3 kick{m * g.recoil.xRecoil.EvaluteValue(engine::random::value01()) * overTime, 0, m * r.z};
  startRoutine(GunRecoil(handler, kick, overTime));
}

engine::Routine GunController::GunRecoil(engine::Ref<GunHandler> handler, engine::Vec3 recoil, float time) {
  float elapsed = 0;
  // Whole frames are counted, so 0.05 s at 0.02 s a frame takes three passes. The handle is tested
  // after each wait because the gun may be removed meanwhile.
  while (elapsed < time && handler) {
    const float dt = engine::deltaTime();
    elapsed += dt;
    handler->AddRecoil(recoil * dt);
    co_await engine::nextFrame();
  }
}
