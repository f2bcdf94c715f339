#pragma once
// The modular player: owns the status, registers the movement modes and, every physics step, hands
// the move to the mode that owns the status or walks by default. It also handles idle, walking and
// sprinting with stamina, crouching with the stand-up test, and the lean and camera height effects.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/reflect.h"
#include "game/player/modular/player_input.h"
#include "game/player/modular/status.h"

class AnimateCameraLevel;
class AnimateLean;
class CameraMovement;
class MovementType;
class PlayerMovementCore;
class SurfaceSwimmingMovement;
class WallrunMovement;

class PlayerController : public engine::Component {
 public:
  GW_REFLECT(PlayerController);
  // Sets up before the modes register on the same first frame; walks after the core has restored the
  // newest physics position.
  static constexpr int kExecutionOrder = -50;

  Status status = Status::idle;
  engine::LayerMask collisionLayer = engine::LayerMask::everything();
  float crouchHeight = 1;
  PlayerInfo info;
  float sprintTime = 6;
  float sprintReserve = 4;
  float sprintMinimum = 2;
  engine::Ref<CameraMovement> camera;
  engine::Ref<PlayerMovementCore> movement;
  engine::Ref<PlayerInput> playerInput;
  engine::Ref<AnimateLean> animateLean;
  engine::Ref<AnimateCameraLevel> animateCamLevel;
  bool canInteract = false;
  bool forceSprintReserve = false;
  float crouchCamAdjust = 0;
  float stamina = 0;
  StatusEvent onStatusChange;
  std::vector<engine::Ref<MovementType>> movements;
  engine::Ref<WallrunMovement> wallrun;
  engine::Ref<SurfaceSwimmingMovement> swimming;

  void ChangeStatus(Status s);
  void AddMovementType(MovementType* move);
  SurfaceSwimmingMovement* GetSwimmingMovement() const;
  bool isSprinting() const;
  bool isWalking() const;
  bool isCrouching() const { return status == Status::crouching; }
  bool shouldSprint();
  int getWallrunDir() const;
  void Crouch(bool setStatus);
  bool Uncrouch();
  bool hasObjectInfront(float dis, engine::LayerMask layer) const;
  bool hasWallToSide(int dir, engine::LayerMask layer) const;

  void UpdateInteraction();
  void UpdateMovingStatus();
  void CheckCrouching();
  void UpdateLean();
  void UpdateCamLevel();
  void DefaultMovement();

  void firstFrame() override;
  void frame() override;
  void physicsStep() override;

  // The capsule's current height (the controller's, or the standing height without one).
  float controllerHeight() const;
  void setControllerHeight(float h);
  bool grounded() const;
};
