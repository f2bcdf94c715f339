#pragma once
// The allied gunner's gun. Every 0.5 s it picks the nearest object tagged `enemyTag` (ties keep the
// first found) and keeps it as its target while it is within `range`. With a target the walk to the
// post stops, the upper body turns towards the target about the vertical axis, and it shoots: homing
// bullets, the first at once and then `fireRate` per second, or in laser mode a continuous beam that
// deals `damageOverTime` per second. Without a target the walk resumes and the beam goes off. After its
// first shot it shows "shoot" whenever it has a target.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class AnimationController;
class AudioSource;
class Light;
class LineRenderer;
class ParticleSystem;
class Template;
class Transform;
}  // namespace engine

class EnemyHealth;
class NPCFollow;

class Turret : public engine::Component {
 public:
  GW_REFLECT(Turret);

  engine::Ref<engine::AudioSource> fireAudio;
  bool shoot = false;
  engine::Ref<engine::AnimationController> anim;
  engine::Ref<NPCFollow> nPCFollow;
  engine::Ref<engine::Transform> target;
  engine::Ref<EnemyHealth> targetEnemy;
  float range = 15;
  engine::Template* bulletPrefab = nullptr;
  float fireRate = 1;
  float fireCountdown = 0;
  bool useLaser = false;
  int damageOverTime = 30;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::ParticleSystem> impactEffect;
  engine::Ref<engine::Light> impactLight;
  std::string enemyTag = "Enemy";
  engine::Ref<engine::Transform> partToRotate;
  float turnSpeed = 10;
  engine::Ref<engine::Transform> firePoint;

  void firstFrame() override;
  void frame() override;

 private:
  void UpdateTarget();
  void LockOnTarget();
  void Shoot();
  void Laser();
  void laserOff();
};
