#pragma once
// The player's body in the game's own weapon stack: walks, runs, crouches and jumps on a capsule
// character controller and plays the footstep, jump and crouch sounds. The weapon in hand reads its
// crouch and jump flags and calls its sound operations.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"
#include "engine/math/math.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class CharacterController;
}  // namespace engine

class PlayerMovement : public engine::Component {
 public:
  GW_REFLECT(PlayerMovement);

  engine::Ref<engine::CharacterController> playerControl;
  float walkSpeed = 0;
  float runSpeed = 0;
  float crouchSpeed = 0;
  engine::Ref<engine::Camera> cam;
  // Half of a jump's initial upward speed.
  float jumpSpeed = 10;
  float gravity = 20;
  bool isCrouching = false;
  bool Jumping = false;
  bool isZooming = false;
  std::vector<engine::AudioClip*> concreteSurface;
  std::vector<engine::AudioClip*> metalSurface;
  engine::AudioClip* jumpSound = nullptr;
  engine::AudioClip* crouchSound = nullptr;
  engine::Ref<engine::AudioSource> mainSound;
  // Vertical-motion velocity of the jump.
  engine::Vec3 moveDirection{0, 0, 0};
  engine::Vec3 cameraStartPos{0, 0, 0};
  engine::Vec3 cameraEndPos{0, 0, 0};
  float cameraMaxPosY = -2;
  float lerpTime = 0.2f;
  float currentLerpTime1 = 0;
  float currentLerpTime2 = 0;
  // Last walking velocities, shared by every instance.
  static inline engine::Static<engine::Vec3> moveDirSide{engine::Vec3{0, 0, 0}};
  static inline engine::Static<engine::Vec3> moveDirForward{engine::Vec3{0, 0, 0}};

  // Action button 4 of the active device (the jump button) is held.
  bool keyDown_space() const;
  bool keyUp_space() const { return !keyDown_space(); }
  bool keyUp_C() const { return false; }

  void firstFrame() override;
  void frame() override;

  void Movement();
  void Jump();
  void Crouch();
  // One footstep sound chosen by the tag of the ground under the player.
  void Footsteps();
  void JumpAudio();
  void CrouchAudio();
};
