#pragma once
// The player's multi-rocket launcher (under "MultiRocketLaunch"). Every 0.5 s it takes the nearest
// object tagged `enemyTag` within `range` as its target. A fire request (`attack`, from the HUD button)
// waits for a target and for the countdown, then fires two homing rockets 0.6 s apart for one from the
// stock in the player settings. The HUD button is usable while there is a target.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

class MultiRocket;
class PlayerSettingsDataAssets;

class MultiRocketLaunch : public engine::Component {
 public:
  GW_REFLECT(MultiRocketLaunch);

  engine::Ref<MultiRocket> multiRocket;
  bool attack = false;
  engine::Ref<engine::Transform> target;
  float range = 15;
  float fireRate = 0.5f;
  float fireCountdown = 0;
  std::string enemyTag = "Enemy";
  engine::Ref<engine::Transform> partToRotate;
  engine::Template* MultiRocketPrefab = nullptr;
  engine::Ref<engine::Transform> firePoint;

  void firstFrame() override;
  void frame() override;

  void UpdateTarget();
  void Shoot();

 private:
  engine::Routine SecondRocket();
  PlayerSettingsDataAssets* settings() const;
};
