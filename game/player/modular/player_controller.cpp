/*
 * Decides what the modular player is doing and which code moves it. Each frame updates the
 * interaction flag, stamina and crouching, then lets the registered modes check whether to take
 * over, and finally feeds the camera effects. Each physics step passes the move to a single mode
 * or to DefaultMovement. The status links the two paths, and changes made through ChangeStatus are
 * announced to listeners.
 */
#include "game/player/modular/player_controller.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/queries.h"
#include "game/player/camera_movement.h"
#include "game/player/modular/camera_motion.h"
#include "game/player/modular/movement_type.h"
#include "game/player/modular/player_movement_core.h"
#include "game/player/modular/swimming.h"
#include "game/player/modular/wallrun_movement.h"

GW_DEFINE_TYPE(PlayerController) {
  t.field("status", &PlayerController::status);
  t.field("collisionLayer", &PlayerController::collisionLayer);
  t.field("crouchHeight", &PlayerController::crouchHeight);
  t.field("sprintTime", &PlayerController::sprintTime);
  t.field("sprintReserve", &PlayerController::sprintReserve);
  t.field("sprintMinimum", &PlayerController::sprintMinimum);
  t.field("onStatusChange", &PlayerController::onStatusChange);
}

void PlayerController::firstFrame() {
  playerInput = getComponent<PlayerInput>();
  movement = getComponent<PlayerMovementCore>();
  if (movement) movement->AddToReset([this] { status = Status::walking; });
  camera = object().getComponentInChildren<CameraMovement>();
  animateLean = object().getComponentInChildren<AnimateLean>();
  animateCamLevel = object().getComponentInChildren<AnimateCameraLevel>();
  const engine::CharacterController* cc = movement ? movement->controller.get() : nullptr;
  // Without a character controller the sizes fall back to radius 0.5 and height 2.
  info = cc ? PlayerInfo(cc->radius, cc->height) : PlayerInfo(0.5f, 2.0f);
  // Half the height difference: crouching at 1 instead of 2 lowers the camera by 0.5.
  crouchCamAdjust = (crouchHeight - info.height) * 0.5f;
  stamina = sprintTime;
}

// Setting the current status again raises no event, and the new value is stored first, so
// listeners that read status see it.
void PlayerController::ChangeStatus(Status s) {
  if (s == status) return;
  status = s;
  onStatusChange.invoke(static_cast<int>(s));
}

// A mode gets its components before Registered runs, so it may use them there. The wall-run and
// swimming modes are also kept apart for direct access.
void PlayerController::AddMovementType(MovementType* move) {
  move->SetPlayerComponents(movement.get(), playerInput.get());
  if (auto* w = dynamic_cast<WallrunMovement*>(move)) {
    wallrun = w;
  } else if (auto* s = dynamic_cast<SurfaceSwimmingMovement*>(move)) {
    swimming = s;
  }
  movements.emplace_back(move);
  move->Registered();
}

SurfaceSwimmingMovement* PlayerController::GetSwimmingMovement() const { return swimming.get(); }

bool PlayerController::grounded() const { return movement && movement->grounded; }

float PlayerController::controllerHeight() const {
  return movement && movement->controller ? movement->controller->height : info.height;
}

void PlayerController::setControllerHeight(float h) {
  if (movement && movement->controller) movement->controller->height = h;
}

bool PlayerController::isSprinting() const { return status == Status::sprinting && grounded(); }

bool PlayerController::isWalking() const {
  if (status != Status::walking && status != Status::crouching) return false;
  return movement && glm::length(movement->Velocity()) > 0 && grounded();
}

// With the default values a sprint may start at 2 stamina, but one that ran down to 0 sets
// forceSprintReserve, and the next start needs 4. The flag clears once sprinting is allowed again.
// This keeps an exhausted player from flickering between sprinting and walking. Sliding skips the
// stamina test.
bool PlayerController::shouldSprint() {
  const bool wants = playerInput && playerInput->run() && playerInput->input().y > 0;
  if (status != Status::sliding) {
    // A running sprint goes on while stamina lasts; a new one needs the threshold.
    const bool running = status == Status::sprinting && grounded();
    if (!running && stamina < (forceSprintReserve ? sprintReserve : sprintMinimum)) return false;
    if (stamina <= 0) {
      forceSprintReserve = true;
      return false;
    }
  }
  if (!wants) return false;
  forceSprintReserve = false;
  return true;
}

int PlayerController::getWallrunDir() const { return wallrun ? wallrun->getWallDir() : 0; }

void PlayerController::Crouch(bool setStatus) {
  setControllerHeight(crouchHeight);
  if (setStatus) ChangeStatus(Status::crouching);
}

// Sweeps a sphere upwards to look for a ceiling and stays crouched if it hits one. For crouch
// height 1, radius 0.5 and standing height 2, it starts at the player's position and travels 1.5.
bool PlayerController::Uncrouch() {
  const engine::Vec3 origin = transform().position() - engine::vec3::up * (crouchHeight * 0.5f - info.radius);
  if (engine::physics::sphereCast(origin, info.radius, engine::vec3::up, nullptr, info.height - info.radius,
                                  collisionLayer)) {
    return false;
  }
  setControllerHeight(info.height);
  ChangeStatus(Status::walking);
  return true;
}

// The capsule is narrower than the player and starts ahead of the centre: 0.25 offset, 0.25 radius
// and a `dis` of 0.05 reach 0.55 forward, just past a body of radius 0.5.
bool PlayerController::hasObjectInfront(float dis, engine::LayerMask layer) const {
  const engine::Transform& t = transform();
  const engine::Vec3 top = t.position() + t.forward() * 0.25f;
  const engine::Vec3 bottom = top - engine::vec3::up * info.halfheight;
  return engine::physics::capsuleCast(top, bottom, 0.25f, t.forward(), nullptr, dis, layer);
}

// `dir` is -1 for left and 1 for right; it sets both the side the capsule starts on and the way it
// is cast.
bool PlayerController::hasWallToSide(int dir, engine::LayerMask layer) const {
  const engine::Transform& t = transform();
  const engine::Vec3 centre = t.position() + t.right() * (0.25f * static_cast<float>(dir));
  const engine::Vec3 up = engine::vec3::up * info.radius;
  return engine::physics::capsuleCast(centre + up, centre - up, 0.25f, t.right() * static_cast<float>(dir), nullptr,
                                      0.05f, layer);
}

void PlayerController::frame() {
  // The order matters: the modes need this frame's canInteract, and the lean and camera height
  // come last so that they follow a status a mode has just changed.
  UpdateInteraction();
  UpdateMovingStatus();
  CheckCrouching();
  for (size_t i = 0; i < movements.size(); ++i) {
    MovementType* mode = movements[i].get();
    if (mode && mode->enabled()) mode->Check(canInteract);
  }
  UpdateLean();
  UpdateCamLevel();
}

void PlayerController::UpdateInteraction() {
  // Statuses from climbingLadder (5) upwards block interaction. It returns once the player is
  // grounded or falling, so someone who has just jumped off a ladder cannot catch it again on the
  // way up.
  if (static_cast<int>(status) < 5) {
    if (!canInteract && (grounded() || (movement && movement->moveDirection.y < 0))) canInteract = true;
  } else {
    canInteract = false;
  }
}

void PlayerController::UpdateMovingStatus() {
  const float dt = engine::deltaTime();
  // Stamina is counted in seconds: a full 6 lasts six seconds of sprinting and refills at the same
  // rate.
  if (status == Status::sprinting && stamina > 0) {
    stamina -= dt;
  } else if (stamina < sprintTime) {
    stamina += dt;
  }
  // Other statuses, such as sliding or an airborne sprint, are left for other code to end.
  if (!(status == Status::idle || status == Status::walking || (status == Status::sprinting && grounded()))) return;
  if (playerInput && glm::length(playerInput->input()) > 0.02f) {
    ChangeStatus(shouldSprint() ? Status::sprinting : Status::walking);
  } else {
    ChangeStatus(Status::idle);
  }
}

void PlayerController::CheckCrouching() {
  // Crouching can be toggled while idle, walking or crouching, the statuses below sprinting (3).
  if (!grounded() || static_cast<int>(status) >= 3 || !playerInput) return;
  // Running wins over the crouch button and tries to stand the player up.
  if (playerInput->run()) {
    Uncrouch();
  } else if (playerInput->crouch()) {
    if (status != Status::crouching) {
      Crouch(true);
    } else {
      Uncrouch();
    }
  }
}

void PlayerController::UpdateLean() {
  if (!animateLean) return;
  const float x = status == Status::wallRunning ? static_cast<float>(getWallrunDir()) : 0.0f;
  float y = 0;
  if (status == Status::sliding) y = -1;
  if (status == Status::vaulting || status == Status::climbingLedge) y = 1;
  animateLean->SetLean({x, y});
}

void PlayerController::UpdateCamLevel() {
  if (!animateCamLevel) return;
  const bool low = status == Status::crouching || status == Status::sliding || status == Status::vaulting ||
                   status == Status::climbingLedge || status == Status::underwaterSwimming;
  animateCamLevel->UpdateLevel(low ? crouchCamAdjust : 0.0f);
}

// The first registered mode whose changeTo matches the status makes the move and ends the step, so
// two modes never move the player in the same step.
void PlayerController::physicsStep() {
  for (size_t i = 0; i < movements.size(); ++i) {
    MovementType* mode = movements[i].get();
    if (mode && mode->changeTo == status) {
      mode->Movement();
      return;
    }
  }
  DefaultMovement();
}

void PlayerController::DefaultMovement() {
  if (!movement || !playerInput) return;
  movement->Move(playerInput->input(), status == Status::sprinting && grounded(), status == Status::crouching);
  if (!movement->grounded || !playerInput->jump) return;
  // A crouched player has to stand up before jumping; under a low ceiling the jump is not started
  // and the timer is left alone.
  if (status == Status::crouching && !Uncrouch()) return;
  movement->jump = engine::vec3::up;
  playerInput->jumpTimer = -1;
}
