#pragma once
// Water for the modular player: WaterHelper trigger volumes mark the band at the surface ("top") and
// deep water ("underwater"). At the surface the player treads and paddles and can jump out at the edge;
// under water it swims freely along the camera's view.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/reflect.h"
#include "game/player/modular/movement_type.h"

namespace engine {
class Transform;
}

class SurfaceSwimmingMovement;
class UnderwaterSwimmingMovement;

class WaterHelper : public engine::Component {
 public:
  GW_REFLECT(WaterHelper);

  enum class WaterType : int { top = 0, underwater = 1 };

  WaterType type = WaterType::top;
  engine::Ref<PlayerController> player;
  engine::Ref<SurfaceSwimmingMovement> swimming;
  bool playerInWater = false;

  bool PlayerIsInWater() const { return playerInWater; }

  void triggerEntered(engine::Collider& other) override;
  void triggerStayed(engine::Collider& other) override;
  void triggerExited(engine::Collider& other) override;
};

class SurfaceSwimmingMovement : public MovementType {
 public:
  GW_REFLECT(SurfaceSwimmingMovement);

  engine::LayerMask topWaterLayer = engine::LayerMask::none();
  engine::Ref<engine::Transform> cameraMovement;
  bool canJumpOutOfWater = false;
  float treadTime = 0;
  engine::Ref<UnderwaterSwimmingMovement> underwater;
  std::vector<engine::Ref<WaterHelper>> waterHelpers;

  bool isInWater() const { return CheckWater(WaterHelper::WaterType::underwater); }
  bool onWaterSurface() const { return CheckWater(WaterHelper::WaterType::top); }
  bool CheckWater(WaterHelper::WaterType type) const;
  void AddWaterHelper(WaterHelper* help);
  bool WaterAlreadyAdded(const WaterHelper* check) const;
  void StartSwim();
  void EndSwim();
  bool CanSwimUnderwater() const;
  float getWaterLevel() const;

  void PlayerStatusChange(Status status) override;
  void Movement() override;
  void Check(bool canInteract) override;

 private:
  float depth() const;
};

class UnderwaterSwimmingMovement : public MovementType {
 public:
  GW_REFLECT(UnderwaterSwimmingMovement);

  engine::Ref<SurfaceSwimmingMovement> swimming;

  void Movement() override;
  void Check(bool canInteract) override;

 protected:
  void Registered() override;
};
