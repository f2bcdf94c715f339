#pragma once
// A level volume that starts the super jump of an entering enemy ("superJump", agent speed 30); the
// jump's own animation events end it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {
class Collider;
}

class enemySuperJump : public engine::Component {
 public:
  GW_REFLECT(enemySuperJump);

  void triggerEntered(engine::Collider& other) override;
};
