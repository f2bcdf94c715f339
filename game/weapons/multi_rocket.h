#pragma once
// The HUD's multi-rocket button (on "Hud Canvas"): usable exactly while the launcher has a target;
// pressed with rockets in stock, it asks the launcher under "MultiRocketLaunch" to fire.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class PlayerSettingsDataAssets;

class MultiRocket : public engine::Component {
 public:
  GW_REFLECT(MultiRocket);

  PlayerSettingsDataAssets* playerObject = nullptr;
  engine::Ref<engine::SceneObject> multiRocketLaunch;
  engine::Ref<engine::Button> MultirocketButton;
  bool xbool = false;

  void created() override;
  void frame() override;

  void missileLaunched();
};
