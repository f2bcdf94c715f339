#pragma once
// Sends an enemy-AI-driven SWAT figure on: when the player ("Player") walks into this volume, the
// StopEnemyAI on swatrifleDestination starts steering it to its second destination.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class ActivateSwatPlayer : public engine::Component {
 public:
  GW_REFLECT(ActivateSwatPlayer);

  engine::Ref<engine::SceneObject> player;
  engine::Ref<engine::SceneObject> swatrifleDestination;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;
};
