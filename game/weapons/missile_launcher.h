#pragma once
// The support helicopter's missile launcher (under "MissileLAuncher"). Every 0.5 s it takes the
// nearest object tagged `enemyTag` within `range` as its target and turns its turret towards it about
// the vertical axis. A fire request (`attack`, from the HUD's missile button) waits for a target and
// for the countdown, then fires one homing rocket from the helicopter's stock.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
class Template;
class Transform;
}  // namespace engine

class MissileButtonLauncher;

class MissileLauncher : public engine::Component {
 public:
  GW_REFLECT(MissileLauncher);

  engine::Ref<MissileButtonLauncher> missileButtonLauncher;
  engine::Ref<engine::SceneObject> missilebuttonAnimation;
  bool attack = false;
  engine::Ref<engine::Transform> target;
  float range = 15;
  float fireRate = 0.5f;
  float fireCountdown = 0;
  std::string enemyTag = "Enemy";
  engine::Ref<engine::Transform> partToRotate;
  engine::Template* MissilePrefab = nullptr;
  engine::Ref<engine::Transform> firePoint;

  void firstFrame() override;
  void frame() override;

  void UpdateTarget();
  void Shoot();
};
