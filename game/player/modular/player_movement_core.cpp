/*
 * Drives the character controller from moveDirection, a velocity that the Move overloads,
 * ForceMove and UpdateJump write and StepController turns into one step with collisions. Jump()
 * only stores a request, which the next UpdateJump applies and clears. While forceTime is above 0
 * both Move overloads return at once and physicsStep moves the body instead. Between steps,
 * frame() moves the same controller towards the interpolated position.
 */
#include "game/player/modular/player_movement_core.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"

GW_DEFINE_TYPE(PlayerMovementCore) {
  t.field("walkSpeed", &PlayerMovementCore::walkSpeed);
  t.field("runSpeed", &PlayerMovementCore::runSpeed);
  t.field("crouchSpeed", &PlayerMovementCore::crouchSpeed);
  t.field("jumpSpeed", &PlayerMovementCore::jumpSpeed);
  t.field("gravity", &PlayerMovementCore::gravity);
  t.field("antiBumpFactor", &PlayerMovementCore::antiBumpFactor);
  t.field("moveDirection", &PlayerMovementCore::moveDirection);
  t.field("playerControl", &PlayerMovementCore::playerControl);
  t.field("onReset", &PlayerMovementCore::onReset);
}

void PlayerMovementCore::created() { controller = getComponent<engine::CharacterController>(); }

void PlayerMovementCore::activated() {
  controller = getComponent<engine::CharacterController>();
  InterpolatedTransform::activated();
}

// Without a controller, grounded and the stored velocity keep their last values.
void PlayerMovementCore::StepController() {
  if (!controller) return;
  grounded = engine::has(controller->move(moveDirection * engine::deltaTime()), engine::CollisionFlags::Below);
  stepVelocity_ = controller->velocity();
}

void PlayerMovementCore::Move(engine::Vec2 input, bool sprint, bool crouching) {
  if (forceTime > 0) return;
  const float step = engine::deltaTime();
  if (grounded) {
    const float speed = crouching ? crouchSpeed : sprint ? runSpeed : walkSpeed;
    // The downward part scales with speed: at walkSpeed 4 and antiBumpFactor 0.75 an upright body
    // is pressed down at 3 units per second.
    moveDirection = transform().transformDirection({input.x, -antiBumpFactor, input.y}) * speed;
    UpdateJump();
  } else {
    // jumpPower sets both how fast air control builds up and its cap. With jumpPower 4 and a step
    // of 0.02 s, full input adds 0.16 per step, and the horizontal speed never passes 4.
    const engine::Vec3 d = transform().transformDirection({input.x, 0, input.y}) * engine::fixedDeltaTime() * jumpPower;
    jumpedDir = engine::clampLength(jumpedDir + 2.0f * d, jumpPower);
    moveDirection.x = jumpedDir.x;
    moveDirection.z = jumpedDir.z;
  }
  moveDirection.y -= gravity * step;
  StepController();
}

void PlayerMovementCore::Move(engine::Vec3 direction, float speed, float appliedGravity, float setY) {
  if (forceTime > 0) return;
  moveDirection.x = direction.x * speed;
  moveDirection.z = direction.z * speed;
  if (appliedGravity > 0) {
    // With setY 0 the vertical speed carries over from the previous step, so a fall keeps
    // accelerating.
    if (setY != 0) moveDirection.y = speed * setY;
    moveDirection.y -= gravity * engine::deltaTime() * appliedGravity;
  } else {
    moveDirection.y = direction.y * speed;
  }
  // Runs after gravity and direction are set, so that the axes of a requested jump replace those
  // values.
  UpdateJump();
  StepController();
}

// Only stores the request: physicsStep makes the moves and frame() counts the time down. A second
// call replaces the first.
void PlayerMovementCore::ForceMove(engine::Vec3 direction, float speed, float time, bool applyGravity) {
  forceTime = time;
  forceGravity = applyGravity;
  moveDirection = direction * speed;
}

void PlayerMovementCore::UpdateJump() {
  if (jump != engine::vec3::zero) {
    for (int axis = 0; axis < 3; ++axis) {
      // Axes on which the jump is 0 keep their current speed. A jump of (0, 1, 0) at jumpSpeed 8
      // sets y to 8 and leaves the run's x and z alone.
      if (jump[axis] * jumpSpeed != 0) moveDirection[axis] = jump[axis] * jumpSpeed;
    }
    jumpedDir = moveDirection;
    // Air control takes its strength from the horizontal take-off speed, held between walkSpeed
    // and jumpSpeed, so a jump from standing still gets 4 with the defaults.
    jumpPower = glm::length(engine::Vec2{moveDirection.x, moveDirection.z});
    if (jumpPower > jumpSpeed) jumpPower = jumpSpeed;
    if (jumpPower < walkSpeed) jumpPower = walkSpeed;
  } else {
    jumpedDir = engine::vec3::zero;
  }
  jump = engine::vec3::zero;
}

void PlayerMovementCore::ResetPositionTo(engine::Vec3 resetTo) {
  if (controller) controller->setEnabled(false);
  // The position changes while the controller is off only if the routine's code before its
  // co_await runs inside this call.
  startRoutine(ResetRoutine(resetTo));
  if (controller) controller->setEnabled(true);
  onReset.invoke();
}

engine::Routine PlayerMovementCore::ResetRoutine(engine::Vec3 resetTo) {
  transform().setPosition(resetTo);
  // Must follow setPosition, or the interpolation would glide from the old place to the new one.
  ForgetPreviousTransforms();
  co_await engine::endOfFrame();
}

void PlayerMovementCore::physicsStep() {
  InterpolatedTransform::physicsStep();
  if (forceTime > 0) {
    if (forceGravity) moveDirection.y -= gravity * engine::deltaTime();
    StepController();
  }
}

void PlayerMovementCore::frame() {
  const engine::Vec3 target = InterpolatedPosition();
  // Moving by the difference, rather than setting the position, keeps collisions in force during
  // the glide.
  if (controller) controller->move(target - transform().position());
  if (forceTime > 0) forceTime -= engine::deltaTime();
}

void PlayerMovementCore::controllerHit(const engine::ControllerHit& hit) { contactPoint = hit.point; }
