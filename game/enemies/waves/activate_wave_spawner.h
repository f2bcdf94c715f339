#pragma once
// A trigger volume that starts the level's wave spawner (on "GameMaster") when the player reaches it,
// and removes itself 2 s later.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

class ActivateWaveSpawner : public engine::Component {
 public:
  GW_REFLECT(ActivateWaveSpawner);

  engine::Ref<engine::SceneObject> gameMAster;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;

 private:
  engine::Routine RemoveTrigger();
};
