/*
 * Each frame handles the player in three steps: Movement for walking, crouching and running, Jump
 * for vertical motion, Crouch for the camera height. They share isCrouching, which this code reads
 * without setting, and isZooming, which Movement sets and Jump reads later in the same frame. The
 * sound methods are not called from frame; they are registered by name and share one audio source,
 * mainSound.
 */
#include "game/player/player_movement.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/fx/camera.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/queries.h"

GW_DEFINE_TYPE(PlayerMovement) {
  t.field("playerControl", &PlayerMovement::playerControl);
  t.field("walkSpeed", &PlayerMovement::walkSpeed);
  t.field("runSpeed", &PlayerMovement::runSpeed);
  t.field("crouchSpeed", &PlayerMovement::crouchSpeed);
  t.field("cam", &PlayerMovement::cam);
  t.field("jumpSpeed", &PlayerMovement::jumpSpeed);
  t.field("gravity", &PlayerMovement::gravity);
  t.field("isCrouching", &PlayerMovement::isCrouching);
  t.field("Jumping", &PlayerMovement::Jumping);
  t.field("isZooming", &PlayerMovement::isZooming);
  t.field("concreteSurface", &PlayerMovement::concreteSurface);
  t.field("metalSurface", &PlayerMovement::metalSurface);
  t.field("jumpSound", &PlayerMovement::jumpSound);
  t.field("crouchSound", &PlayerMovement::crouchSound);
  t.field("mainSound", &PlayerMovement::mainSound);
  t.field("moveDirection", &PlayerMovement::moveDirection);
  t.field("cameraStartPos", &PlayerMovement::cameraStartPos);
  t.field("cameraEndPos", &PlayerMovement::cameraEndPos);
  t.field("cameraMaxPosY", &PlayerMovement::cameraMaxPosY);
  t.field("lerpTime", &PlayerMovement::lerpTime);
  t.field("currentLerpTime1", &PlayerMovement::currentLerpTime1);
  t.field("currentLerpTime2", &PlayerMovement::currentLerpTime2);
  t.method("Movement", &PlayerMovement::Movement);
  t.method("Jump", &PlayerMovement::Jump);
  t.method("Crouch", &PlayerMovement::Crouch);
  t.method("Footsteps", &PlayerMovement::Footsteps);
  t.method("JumpAudio", &PlayerMovement::JumpAudio);
  t.method("CrouchAudio", &PlayerMovement::CrouchAudio);
}

namespace {
// Looked up on each call, so a change of active device is picked up at the next read.
const engine::ControllerDevice& device() { return engine::Runtime::current().service<engine::Input>().activeDevice(); }
}  // namespace

bool PlayerMovement::keyDown_space() const { return device().action4.isPressed(); }

void PlayerMovement::firstFrame() {
  playerControl = getComponent<engine::CharacterController>();
  if (cam) {
    cameraStartPos = cam->transform().localPosition();
    // cameraMaxPosY is negative by default, so the end lies below the start: from y 0 down to y
    // -2.
    cameraEndPos = cameraStartPos + engine::vec3::up * cameraMaxPosY;
  }
  mainSound = getComponent<engine::AudioSource>();
}

void PlayerMovement::frame() {
  Movement();
  Jump();
  Crouch();
}

void PlayerMovement::Movement() {
  if (!playerControl) return;
  const engine::ControllerDevice& pad = device();
  const float a = pad.direction.x;
  const float b = pad.direction.y;
  const engine::Vec3 right = transform().right();
  const engine::Vec3 forward = transform().forward();
  if (!isCrouching) {
    // These shared values are written only while not crouching, so they keep the last walking
    // velocity during a crouch.
    moveDirSide = walkSpeed * a * right;
    moveDirForward = walkSpeed * b * forward;
    playerControl->simpleMove(moveDirSide);
    playerControl->simpleMove(moveDirForward);
  } else {
    playerControl->simpleMove(crouchSpeed * a * right);
    playerControl->simpleMove(crouchSpeed * b * forward);
  }
  // Running carries the player forward whatever the stick says.
  if (pad.rightTrigger.isPressed()) {
    // Running adds its calls to the walking or crouching ones above rather than replacing them.
    playerControl->simpleMove(runSpeed * a * right);
    playerControl->simpleMove(runSpeed * forward);
  }
  engine::Input& in = engine::Runtime::current().service<engine::Input>();
  if (in.mouseButtonDown(1)) {
    isZooming = true;
  } else if (in.mouseButtonUp(1)) {
    isZooming = false;
  }
}

void PlayerMovement::Jump() {
  // The button is read as held, so keeping it down jumps again on each landing. Crouching or
  // zooming blocks a new press but leaves Jumping set until the button is released.
  if (keyDown_space() && !isCrouching && !isZooming) {
    Jumping = true;
  } else if (keyUp_space()) {
    Jumping = false;
  }
  if (!playerControl) return;
  if (playerControl->isGrounded()) {
    // Clearing the velocity on the ground keeps gravity from building up while standing. With the
    // defaults a jump starts at 20 and, at gravity 20, rises for about one second.
    moveDirection = engine::vec3::zero;
    if (Jumping) moveDirection.y = jumpSpeed + jumpSpeed;
  }
  const float dt = engine::deltaTime();
  moveDirection.y -= gravity * dt;
  playerControl->move(moveDirection * dt);
}

void PlayerMovement::Crouch() {
  if (!cam) return;
  engine::Transform& camera = cam->transform();
  // A lerpTime of 0 or less gives 1, so the camera moves in one step and nothing is divided by
  // zero.
  const float t1 = engine::clamp01(lerpTime > 0 ? currentLerpTime1 / lerpTime : 1);
  const float t2 = engine::clamp01(lerpTime > 0 ? currentLerpTime2 / lerpTime : 1);
  const float y = camera.localPosition().y;
  // The thresholds are absolute heights of the camera rig: standing at 0, crouched down to -2.
  if (isCrouching && y > -2) {
    // Zeroing the rising timer makes the next rise start from its beginning. With 0.1 s on a 0.2 s
    // lerp from 0 to -2 the camera is at -1.
    currentLerpTime2 = 0;
    currentLerpTime1 += engine::deltaTime();
    camera.setLocalPosition(engine::lerp(cameraStartPos, cameraEndPos, t1));
  } else if (!isCrouching && y < 0) {
    currentLerpTime1 = 0;
    currentLerpTime2 += engine::deltaTime();
    camera.setLocalPosition(engine::lerp(cameraEndPos, cameraStartPos, t2));
  }
}

void PlayerMovement::Footsteps() {
  if (!playerControl || !playerControl->isGrounded() || !mainSound) return;
  engine::RaycastHit hit;
  if (!engine::physics::raycast(transform().position(), -engine::vec3::up, &hit)) return;
  const engine::SceneObject& ground = hit.collider->object();
  const std::vector<engine::AudioClip*>* clips = nullptr;
  if (ground.compareTag("Concrete")) {
    clips = &concreteSurface;
  } else if (ground.compareTag("Metal")) {
    clips = &metalSurface;
  }
  // A surface without clips stays silent rather than indexing an empty list.
  if (!clips || clips->empty()) return;
  // The upper bound is left out of the draw, so three clips give index 0, 1 or 2.
  mainSound->clip = (*clips)[static_cast<size_t>(engine::random::range(0, static_cast<int>(clips->size())))];
  mainSound->play();
}

void PlayerMovement::JumpAudio() {
  if (!mainSound) return;
  // The source is shared with the footsteps and the crouch sound, so its previous clip is
  // replaced.
  mainSound->clip = jumpSound;
  mainSound->play();
}

void PlayerMovement::CrouchAudio() {
  if (!mainSound) return;
  mainSound->clip = crouchSound;
  mainSound->play();
}
