#pragma once
// A random walker without navigation: waits, walks forward for a while, waits, then turns left, right
// or not at all, and starts over.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

class WanderAI : public engine::Component {
 public:
  GW_REFLECT(WanderAI);

  // Units per second.
  float moveSpeed = 3;
  // Degrees per second.
  float rotSpeed = 100;
  bool isWandering = false;
  bool isRotatingLeft = false;
  bool isRotatingRight = false;
  bool isWalking = false;

  void frame() override;

 private:
  engine::Routine Wander();
};
