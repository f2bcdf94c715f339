#pragma once
// A volume that shows a new objective: when the player walks in, the HUD's objective message (child 28
// of "Hud Canvas") shows `objectiveMessage` and hides 5 s later. Every entry shows it again; the first
// entry's hide still comes 5 s after it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class UpdateRuntimeObjective : public engine::Component {
 public:
  GW_REFLECT(UpdateRuntimeObjective);

  engine::Ref<engine::SceneObject> hudcanvas;
  engine::Ref<engine::Text> ingameObjectiveUpdator;
  std::string objectiveMessage;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;

 private:
  engine::Routine HideMessage();
};
