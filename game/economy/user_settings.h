#pragma once
// The settings screen's switches, kept in the player settings: vibration (whether the device may
// vibrate) and the background music. Every frame the music's volume follows the switch (0.904 on,
// 0 off) and both toggles show what the settings hold; a click on a toggle stores its new state.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
class Toggle;
}  // namespace engine
class PlayerSettingsDataAssets;

class UserSettings : public engine::Component {
 public:
  GW_REFLECT(UserSettings);

  static constexpr float kMusicVolume = 0.904f;

  PlayerSettingsDataAssets* dataAsset = nullptr;
  engine::Ref<engine::Toggle> togal;
  engine::Ref<engine::Toggle> backgroundMusic;
  engine::Ref<engine::SceneObject> gameBg;  // "GameBGMusic", found on the first frame

  void firstFrame() override;
  void frame() override;

  // The vibration toggle into `Vibration`, logged.
  void toggleClicked();
  // The music toggle into `gameMusic`.
  void gameMusicToggeled();
  // The music's volume and the music toggle from `gameMusic`.
  void GameMusic();
};
