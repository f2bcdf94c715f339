#pragma once
// A goal: when the player walks in, the HUD's goal-reached image (child 18 of "Hud Canvas") shows and
// the next target, if any, appears; 2 s later the image hides and the goal removes itself.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

class GoalCompleted : public engine::Component {
 public:
  GW_REFLECT(GoalCompleted);

  engine::Ref<engine::SceneObject> hudCanvas;
  engine::Ref<engine::SceneObject> NextTarget;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;

 private:
  engine::Routine Reached();
};
