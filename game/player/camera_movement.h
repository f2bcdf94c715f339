#pragma once
// Mouse look with smoothing and clamping, shared by both player stacks, and the timed view kick the
// modular gun controller adds on every shot.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace engine {
class SceneObject;
}

class CameraMovement : public engine::Component {
 public:
  GW_REFLECT(CameraMovement);

  // Accumulated yaw (x) and pitch (y), degrees.
  engine::Vec2 _mouseAbsolute{0, 0};
  engine::Vec2 _smoothMouse{0, 0};
  // Takes the yaw when set; otherwise this transform yaws itself.
  engine::Ref<engine::SceneObject> characterBody;
  // Total range of yaw and pitch; 360 or more leaves the axis free.
  engine::Vec2 clampInDegrees{360, 180};
  engine::Vec2 sensitivity{2, 2};
  engine::Vec2 smoothing{3, 3};
  engine::Vec2 targetDirection{0, 0};
  engine::Vec2 targetCharacterDirection{0, 0};

  void firstFrame() override;
  void frame() override;

  // Spreads a kick of recoil.x degrees of yaw and recoil.y of pitch over `time` seconds; it adds to the
  // look and is not taken back. Several kicks may run at once.
  void AddRecoil(engine::Vec3 recoil, float time);

 private:
  engine::Routine RecoilKick(engine::Vec3 recoil, float time);
};
