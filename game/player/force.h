#pragma once
// Gives loose debris and shells a random first push: up by 0.5..1 x `upForce`, sideways within
// +-`sideForce`.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class Force : public engine::Component {
 public:
  GW_REFLECT(Force);

  float upForce = 1;
  float sideForce = 0.1f;

  void firstFrame() override;
};
