#pragma once
// Removes an effect object `lifetime` seconds after its first frame.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class DestroyExplosion : public engine::Component {
 public:
  GW_REFLECT(DestroyExplosion);

  float lifetime = 5;

  void firstFrame() override;
};
