#pragma once
// Starts the final wave defence when the player walks in: enables the wave spawner on "GameMaster",
// sounds the alarm, shows the HUD's alert image, and fires only once.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

class GameEndTrigger : public engine::Component {
 public:
  GW_REFLECT(GameEndTrigger);

  engine::Ref<engine::SceneObject> wavespawner;
  engine::Ref<engine::SceneObject> AlarmAudio;
  engine::Ref<engine::SceneObject> alertFlag;
  engine::Ref<engine::BoxCollider> boxCollider;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;

 private:
  engine::Routine Alarm();
};
