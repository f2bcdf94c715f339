#pragma once
// Disarms the allied gunner for good: on every frame its own health is at 0 or below, the Turret of the
// object named "SWAT" is switched off and the gunner's animation controller on.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class AnimationController;
class SceneObject;
}  // namespace engine

class PlayerHealth;

class SwatDeath : public engine::Component {
 public:
  GW_REFLECT(SwatDeath);

  engine::Ref<engine::SceneObject> swatGun;
  engine::Ref<PlayerHealth> playerHealth;
  engine::Ref<engine::AnimationController> anim;

  void firstFrame() override;
  void frame() override;
};
