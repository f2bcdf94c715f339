#pragma once
// The in-level pause panel: pausing stops time; resuming or going to the menu restores time scale 1.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class SceneObject;
}

class PauseMenu : public engine::Component {
 public:
  GW_REFLECT(PauseMenu);

  static inline engine::Static<bool> GameIsPaused{false};
  engine::Ref<engine::SceneObject> pauseMenuUI;

  void Pause();
  void Resume();
  // Returns to the main menu (it does not quit the game).
  void quitApplication();
};
