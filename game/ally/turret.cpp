/*
 * Splits the work between a slow search and a fast reaction. UpdateTarget, run at the start and
 * then on a timer, stores the nearest enemy in target; frame() reads it to turn, fire bullets or
 * drive the beam. While a target is held, NPCFollow on the same object is disabled, so the two
 * components do not both set the pose.
 */
#include "game/ally/turret.h"

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/light.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "game/ally/ally_animation.h"
#include "game/ally/bullet.h"
#include "game/ally/npc_follow.h"
#include "game/enemies/health/enemy_health.h"

GW_DEFINE_TYPE(Turret) {
  t.field("fireAudio", &Turret::fireAudio);
  t.field("shoot", &Turret::shoot);
  t.field("anim", &Turret::anim);
  t.field("nPCFollow", &Turret::nPCFollow);
  t.field("target", &Turret::target);
  t.field("targetEnemy", &Turret::targetEnemy);
  t.field("range", &Turret::range);
  t.field("bulletPrefab", &Turret::bulletPrefab);
  t.field("fireRate", &Turret::fireRate);
  t.field("fireCountdown", &Turret::fireCountdown);
  t.field("useLaser", &Turret::useLaser);
  t.field("damageOverTime", &Turret::damageOverTime);
  t.field("lineRenderer", &Turret::lineRenderer);
  t.field("impactEffect", &Turret::impactEffect);
  t.field("impactLight", &Turret::impactLight);
  t.field("enemyTag", &Turret::enemyTag);
  t.field("partToRotate", &Turret::partToRotate);
  t.field("turnSpeed", &Turret::turnSpeed);
  t.field("firePoint", &Turret::firePoint);
  t.method("UpdateTarget", &Turret::UpdateTarget);
}

void Turret::firstFrame() {
  UpdateTarget();
  // The timer gets the method by name, so the string has to match the one given to t.method above.
  // The direct call before it spares the first half second of waiting.
  invokeRepeating("UpdateTarget", 0.5f, 0.5f);
  nPCFollow = getComponent<NPCFollow>();
  anim = getComponent<engine::AnimationController>();
  fireAudio = getComponent<engine::AudioSource>();
}

void Turret::UpdateTarget() {
  const engine::Vec3 here = transform().position();
  engine::SceneObject* nearest = nullptr;
  float shortest = 0;
  for (engine::SceneObject* enemy : engine::findAllWithTag(enemyTag)) {
    const float distance = glm::distance(here, enemy->transform().position());
    if (!nearest || distance < shortest) {
      nearest = enemy;
      shortest = distance;
    }
  }
  // With enemies 9 and 12 units away and a range of 15, the one at 9 is chosen; a lone enemy at 16
  // clears the target.
  if (nearest && shortest <= range) {
    target = &nearest->transform();
    targetEnemy = nearest->getComponent<EnemyHealth>();
  } else {
    // targetEnemy keeps its old value, which does no harm to the beam: only Laser() reads it, and
    // frame() calls that only with a target.
    target = nullptr;
  }
}

void Turret::frame() {
  if (!target) {
    if (nPCFollow) nPCFollow->setEnabled(true);
    if (useLaser && lineRenderer && lineRenderer->enabled()) laserOff();
    return;
  }
  if (nPCFollow) nPCFollow->setEnabled(false);
  LockOnTarget();
  if (useLaser) {
    Laser();
  } else {
    // The countdown starts at 0, so the first shot is immediate. At a fireRate of 2 each shot sets
    // it to 0.5 s. It runs down only while there is a target, since frame() returns earlier
    // without one.
    if (fireCountdown <= 0) {
      Shoot();
      fireCountdown = 1 / fireRate;
    }
    fireCountdown -= engine::deltaTime();
  }
  if (shoot) {
    ally::showPose(anim.get(), ally::Pose::Shoot);
  } else if (anim) {
    anim->setBool("shoot", false);
  }
}

void Turret::LockOnTarget() {
  if (!partToRotate) return;
  const engine::Vec3 direction = target->position() - transform().position();
  const engine::Quat look = engine::lookRotation(direction);
  // At 60 frames per second and a turnSpeed of 10 this covers about a sixth of the remaining angle
  // per frame, so the turn is quick at first and slows near the end.
  const engine::Quat turned = engine::slerp(partToRotate->rotation(), look, engine::deltaTime() * turnSpeed);
  // Keeps only the yaw, so a target above or below does not tilt the part.
  partToRotate->setEulerAngles({0, engine::quatToEuler(turned).y, 0});
}

void Turret::Shoot() {
  if (fireAudio) fireAudio->play();
  shoot = true;
  // The sound and the shoot flag come first, so they take effect even without a bullet to spawn.
  if (!bulletPrefab || !firePoint) return;
  engine::SceneObject& copy = engine::instantiate(*bulletPrefab, firePoint->position(), firePoint->rotation());
  if (Bullet* bullet = copy.getComponent<Bullet>()) bullet->Seek(*target);
}

void Turret::Laser() {
  // Scaling by the frame time makes 30 per second come to 0.5 in a frame of 1/60 s.
  if (targetEnemy) targetEnemy->TakeDamage(static_cast<float>(damageOverTime) * engine::deltaTime());
  // The renderer's enabled state marks whether the beam is already on, so the effect is started
  // once and not on every frame.
  if (lineRenderer && !lineRenderer->enabled()) {
    lineRenderer->setEnabled(true);
    if (impactEffect) impactEffect->play();
    if (impactLight) impactLight->setEnabled(true);
  }
  if (!firePoint) return;
  const engine::Vec3 from = firePoint->position();
  const engine::Vec3 to = target->position();
  if (lineRenderer) lineRenderer->setPositions({from, to});
  if (impactEffect) {
    // Points from the target back to the gun. The effect sits one unit along it, in front of the
    // target's centre, and faces the gun.
    const engine::Vec3 back = engine::normalizedOrZero(from - to);
    impactEffect->transform().setPosition(to + back);
    impactEffect->transform().setRotation(engine::lookRotation(back));
  }
}

void Turret::laserOff() {
  // The renderer is not tested here; frame() calls this only after checking that it exists and is
  // enabled.
  lineRenderer->setEnabled(false);
  if (impactEffect) impactEffect->stop();
  if (impactLight) impactLight->setEnabled(false);
}
