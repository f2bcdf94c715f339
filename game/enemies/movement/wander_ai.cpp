/*
 * Moves an object by flags: the Wander() routine switches walking and turning on and off over
 * time, and frame() applies whichever are set, scaled by the frame time. One routine covers one
 * cycle, and frame() starts the next when isWandering is clear. A cycle lasts from about 3 s (1 +
 * 1 + 1, no turn) to about 12 s (3 + 4 + 3 + 2).
 */
#include "game/enemies/movement/wander_ai.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"

GW_DEFINE_TYPE(WanderAI) {
  t.field("moveSpeed", &WanderAI::moveSpeed);
  t.field("rotSpeed", &WanderAI::rotSpeed);
  t.field("isWandering", &WanderAI::isWandering);
  t.field("isRotatingLeft", &WanderAI::isRotatingLeft);
  t.field("isRotatingRight", &WanderAI::isRotatingRight);
  t.field("isWalking", &WanderAI::isWalking);
}

void WanderAI::frame() {
  if (!isWandering) startRoutine(Wander());
  const float dt = engine::deltaTime();
  if (isRotatingRight) transform().rotate(engine::Vec3{0, rotSpeed * dt, 0});
  if (isRotatingLeft) transform().rotate(engine::Vec3{0, -rotSpeed * dt, 0});
  if (isWalking) transform().setPosition(transform().position() + transform().forward() * moveSpeed * dt);
}

engine::Routine WanderAI::Wander() {
  // Whole seconds, drawn in this order.
  const int turnTime = engine::random::rangeInclusive(1, 2);
  const int turnWait = engine::random::rangeInclusive(1, 3);
  // 0 means no turn, but a turn time is drawn regardless, so each cycle takes five numbers from
  // the random sequence.
  const int direction = engine::random::rangeInclusive(0, 2);
  const int walkWait = engine::random::rangeInclusive(1, 3);
  const int walkTime = engine::random::rangeInclusive(1, 4);

  // Set before the first wait, so that frame() does not start a second cycle on top of this one.
  isWandering = true;
  co_await engine::seconds(static_cast<float>(walkWait));
  isWalking = true;
  co_await engine::seconds(static_cast<float>(walkTime));
  isWalking = false;
  co_await engine::seconds(static_cast<float>(turnWait));
  if (direction == 1) {
    isRotatingRight = true;
    co_await engine::seconds(static_cast<float>(turnTime));
    isRotatingRight = false;
  } else if (direction == 2) {
    isRotatingLeft = true;
    co_await engine::seconds(static_cast<float>(turnTime));
    isRotatingLeft = false;
  }
  isWandering = false;
}
