#pragma once
// Right-stick look for the game's own stack: pitches this transform, yaws the player's body, and shakes
// the main camera near explosions and when an enemy hits the player (which sets canShake).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class CameraController : public engine::Component {
 public:
  GW_REFLECT(CameraController);

  engine::Ref<engine::Transform> playerBody;
  // Multiplies both right-stick axes; per frame, not scaled by the frame time.
  float mouseSensitivity = 0;
  engine::Ref<engine::SceneObject> activeObject;
  float shakePower = 0;
  // Remaining shake budget while shaking.
  float shakeDuration = 0;
  engine::Ref<engine::Transform> mainCamera;
  float slowdownAmount = 0;
  bool canShake = false;
  engine::Vec3 startPosition{0, 0, 0};
  float initialDuration = 0;
  // Accumulated pitch input, kept within -90..90.
  float xAxisClamp = 0;

  void created() override;
  void frame() override;

  void RotateCameraAndShake();
};
