#pragma once
// The second chance, on the level's HUD: the game-over panel's two buttons revive the dead player,
// one by spending a stored second chance, the other by a rewarded video (revived on the frame after
// the video pays). A revival closes the panel, takes one stored chance (the video route too, so the
// count may fall below 0), adds 100 health and gives the movement back (a later death stops the
// player again) and fires a homing rocket from the multi-rocket launcher (at the nearest enemy in
// range, else straight ahead); the player's sphere collider comes back 4 s later, a shield against
// the enemies around. The stored-chance button is disabled once no chance is left; the video button
// is usable exactly while a video is ready.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/statics.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class MultiRocketLaunch;
class PlayerHealth;
class PlayerSettingsDataAssets;

class secondChanceButton : public engine::Component {
 public:
  GW_REFLECT(secondChanceButton);

  // Raised when the second-chance video pays; the next frame revives the player and lowers it.
  static inline engine::Static<bool> launchSavePlayerCode{false};

  PlayerSettingsDataAssets* playerobject = nullptr;
  engine::Ref<PlayerHealth> player;
  engine::Ref<engine::SceneObject> gameManager;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> secondChanceWatchVideo;
  engine::Ref<MultiRocketLaunch> rocketLaunch;
  bool closepannel = false;
  engine::Ref<engine::SceneObject> playerDeadPannel;

  void firstFrame() override;
  void frame() override;

  void secondchanceButton();
  void secondchanceButtonForAds();
  void watchVideo();

 private:
  void revive();
  engine::Routine shield();
};
