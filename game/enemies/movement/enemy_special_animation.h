#pragma once
// On an enemy-AI agent (the boss): entering a volume tagged "EntryCollider" plays its entry animation
// ("Entry" for 4 s) with its navigation agent off, then 1 s later it walks again, alert.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class Collider;
}

class EnemySpecialAnimation : public engine::Component {
 public:
  GW_REFLECT(EnemySpecialAnimation);

  void triggerEntered(engine::Collider& other) override;

 private:
  engine::Routine Entry();
};
