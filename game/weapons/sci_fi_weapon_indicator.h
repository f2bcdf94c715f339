#pragma once
// A sci-fi gun pickup (a trigger volume). While the player stands in it, HUD child `childObjectNO` of
// "Hud Canvas" (the prompt whose button takes the gun) is shown. Once a sci-fi gun has been chosen on
// the wheel, the first indicator to see it removes itself a second later; a level holds one pickup,
// since any indicator may be the first. A choice made before the pickup's first frame (in an earlier
// try of the level) does not count.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

class SciFiWeaponIndicator : public engine::Component {
 public:
  GW_REFLECT(SciFiWeaponIndicator);

  engine::Ref<engine::SceneObject> canvas;
  int childObjectNO = 0;

  void firstFrame() override;
  void frame() override;
  void triggerEntered(engine::Collider& other) override;
  void triggerExited(engine::Collider& other) override;

 private:
  void showPrompt(bool shown) const;
  engine::Routine RemoveAfterPickup();
};
