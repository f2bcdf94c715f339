/*
 * Runs the slide in two parts: Check() starts it, steers it and ends it, and Movement() turns its
 * state into a move. slideTime is both the time left and the fade of the speed, while
 * slideDownward, from 0 to 1, picks a speed between slideSpeed.min and slideSpeed.max. Downhill
 * the time does not run down; on the flat it does, and the slide ends in a sprint, a stand or a
 * crouch.
 */
#include "game/player/modular/sliding_movement.h"

#include <cmath>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/queries.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_input.h"
#include "game/player/modular/player_movement_core.h"

GW_DEFINE_TYPE(FloatRange) {
  t.field("min", &FloatRange::min);
  t.field("max", &FloatRange::max);
}

GW_DEFINE_TYPE(SlidingMovement) {
  t.base<MovementType>();
  t.field("slideSpeed", &SlidingMovement::slideSpeed);
  t.field("slideBlendTime", &SlidingMovement::slideBlendTime);
}

void SlidingMovement::Registered() {
  const engine::CharacterController* cc = movement ? movement->controller.get() : nullptr;
  // The 0.1 makes the forced slide begin just below the controller's own limit, at 44.9 degrees
  // for a limit of 45.
  slideLimit = (cc ? cc->slopeLimit : 45.0f) - 0.1f;
}

bool SlidingMovement::canSlide() const {
  return player && player->isSprinting() && slideTime <= 0 && player->status != changeTo;
}

void SlidingMovement::Check(bool canInteract) {
  if (!canInteract || !player || !playerInput) return;
  const float dt = engine::deltaTime();
  const bool sliding = player->status == changeTo;
  engine::RaycastHit hit;
  if (engine::physics::raycast(transform().position(), -engine::vec3::up, &hit, player->info.rayDistance,
                               player->collisionLayer)) {
    engine::Vec3 n = hit.normal;
    const float angle = engine::angleDegrees(n, engine::vec3::up);
    engine::Vec3 downhill = engine::clampLength({n.x, -n.y, n.z}, 1);
    // Flipping the normal's y and making the result perpendicular to the normal gives the
    // direction down the slope. For a 30 degree slope, (0.5, 0.866, 0) becomes (0.5, -0.866, 0)
    // and then (0.866, -0.5, 0). Level ground has no such direction, which is why the angle is
    // tested before steering by it.
    engine::orthoNormalize(n, downhill);
    if (angle > 0 && sliding) {
      slideDir = engine::rotateTowards(slideDir, downhill, slideSpeed.min * dt * 0.5f, 0);
    } else {
      slideDir.y = 0;
    }
    if (angle > slideLimit && !sliding) {
      player->Crouch(true);
      controlledSlide = false;
      slideDir = downhill;
      // Starts at the blend time, so a forced slide has its full speed at once.
      slideTime = slideBlendTime;
      player->ChangeStatus(changeTo);  // a steep slope forces the slide
    }
  } else if (sliding) {
    slideDir.y = 0;
    slideDir = engine::normalizedOrZero(slideDir);
    slideDownward = 0;
  }
  if (playerInput->crouch() && canSlide()) {
    slideDir = transform().forward();
    player->setControllerHeight(player->crouchHeight);
    slideDownward = 0;
    controlledSlide = true;
    // On level ground this gives about 0.78 s at slideSpeed.min, then a fade to 0 over the last
    // 0.222 s.
    slideTime = 1;
    player->ChangeStatus(changeTo);
  }
  if (slideTime > 0) {
    if (slideDir.y < 0) {
      // Steeper ground speeds up faster: with slideDir.y at -0.25 the gain is 0.5 per second, so
      // full speed takes two seconds.
      slideDownward = std::min(slideDownward + dt * std::sqrt(std::fabs(slideDir.y)), 1.0f);
      if (slideTime <= slideBlendTime) slideTime += dt;
    } else {
      slideDownward = std::max(slideDownward - dt, 0.0f);
      slideTime -= dt;
    }
    if (controlledSlide && slideTime <= slideBlendTime && player->shouldSprint() && player->Uncrouch()) {
      player->ChangeStatus(Status::sprinting);
    }
  } else if (player->status == changeTo) {
    // Uncrouch() is tried only once the crouch key is up; if it fails, the player stays crouched.
    if (!(!playerInput->crouching() && player->Uncrouch())) player->Crouch(true);
  }
}

void SlidingMovement::Movement() {
  if (!player || !movement || !playerInput) return;
  if (movement->grounded && playerInput->Jump()) {
    if (controlledSlide) slideDir = transform().forward();
    // A forced slide jumps away from the slope: on 45 degrees, (0.707, -0.707, 0) plus up gives
    // (0.707, 0.293, 0).
    movement->Jump(slideDir + engine::vec3::up, 1);
    playerInput->ResetJump();
    // Makes the speed below 0, so this step's horizontal motion comes from the jump alone.
    slideTime = 0;
  }
  // slideBlendTime must be above 0, because it is the divisor.
  const float speed = (std::clamp(slideTime, 0.0f, slideBlendTime) / slideBlendTime) *
                      engine::lerp(slideSpeed.min, slideSpeed.max, slideDownward);
  movement->Move(slideDir, speed, 1, slideDir.y);
}
