#pragma once
// The entry volume of a car: while the player stands in it, the HUD's enter button ("Hud Canvas"
// child 26) shows and the player is carried along as a child of the volume. Any collider leaving the
// volume hides the button (the next physics step with the player inside shows it again) and sets the
// player free of any parent.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class vehicleGuiEnable : public engine::Component {
 public:
  GW_REFLECT(vehicleGuiEnable);

  engine::Ref<engine::SceneObject> hudCanvas;
  engine::Ref<engine::SceneObject> player;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;
  void triggerStayed(engine::Collider& other) override;
  void triggerExited(engine::Collider& other) override;
};
