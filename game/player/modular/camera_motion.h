#pragma once
// The modular player's camera rig eases towards targets that others set: the field of view (aiming
// down the sights), a two-axis lean fed to an animation controller (wall side, slide, vault), and the
// camera's height (lowered while crouched, sliding, vaulting, climbing a ledge or diving).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {
class AnimationController;
class Camera;
}  // namespace engine

class AnimateFOV : public engine::Component {
 public:
  GW_REFLECT(AnimateFOV);

  float adjustToFOV = 60;
  float adjustSpeed = 0;
  float baseFOV = 60;
  engine::Ref<engine::Camera> cam;

  void firstFrame() override;
  void frame() override;
  // Aims at `fov` when `setTo`, else back at the base; the ease runs faster the further apart they are.
  void SetFOV(bool setTo, float fov, float speed);
};

class AnimateLean : public engine::Component {
 public:
  GW_REFLECT(AnimateLean);

  float lerpSpeed = 0.125f;  // fraction per frame
  engine::Vec2 lean{0, 0};
  engine::Vec2 actualLean{0, 0};
  engine::Ref<engine::AnimationController> ani;

  void firstFrame() override;
  void frame() override;
  // x: side (-1 left, 1 right); y: forward/back (-1 sliding, 1 vaulting or climbing a ledge).
  void SetLean(engine::Vec2 v);
};

class AnimateCameraLevel : public engine::Component {
 public:
  GW_REFLECT(AnimateCameraLevel);

  float adjustSpeed = 15;
  engine::Vec3 offset{0, 0, 0};

  void firstFrame() override;
  // Eases towards the rest position raised by `level` (0 standing, negative when low).
  void UpdateLevel(float level);
};
