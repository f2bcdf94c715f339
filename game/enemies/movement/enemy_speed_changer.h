#pragma once
// A level volume that sets the agent speed of every enemy that enters it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {
class Collider;
}

class EnemySpeedChanger : public engine::Component {
 public:
  GW_REFLECT(EnemySpeedChanger);

  float speed = 3.5f;

  void triggerEntered(engine::Collider& other) override;
};
