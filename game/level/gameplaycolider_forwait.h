#pragma once
// A barrier that lets enemies through: whenever an enemy reaches its trigger volume, its solid box (the
// first box collider on it) goes away for `waitingseconds` and then comes back.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class BoxCollider;
}

class gameplaycoliderForwait : public engine::Component {
 public:
  GW_REFLECT(gameplaycoliderForwait);

  float waitingseconds = 1;
  engine::Ref<engine::BoxCollider> colider;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;

 private:
  engine::Routine Reopen();
};
