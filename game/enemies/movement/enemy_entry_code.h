#pragma once
// A level volume that plays the entry animation ("Entry", 4 s, then 4 s more before the navigation
// obstacle returns) on every enemy that enters it, one routine per entering enemy, hosted here.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {
class Collider;
}

class EnemyEntryCode : public engine::Component {
 public:
  GW_REFLECT(EnemyEntryCode);

  void triggerEntered(engine::Collider& other) override;
};
