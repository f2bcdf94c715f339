#pragma once
// The HUD's missile button (on "Hud Canvas"): usable, with its attention animation, while the
// helicopter's launcher has a target and rockets are left; pressed, it asks the launcher under
// "MissileLAuncher" to fire.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class AnimationController;
class Button;
class SceneObject;
}  // namespace engine

class HelicopDataAsset;

class MissileButtonLauncher : public engine::Component {
 public:
  GW_REFLECT(MissileButtonLauncher);

  HelicopDataAsset* heliObject = nullptr;
  bool missilebool = false;
  engine::Ref<engine::SceneObject> missilebutton;
  engine::Ref<engine::AnimationController> anim;
  engine::Ref<engine::Button> missileButtonPressed;

  void created() override;
  void frame() override;

  void missileLaunched();
};
