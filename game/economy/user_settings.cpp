/*
 * Keeps two toggles, the music source's volume and the settings asset in step. The asset is the
 * master copy: each frame pushes its values out to the toggles and the volume, while the click
 * handlers carry a toggle's state back into it.
 */
#include "game/economy/user_settings.h"

#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/ui/toggle.h"
#include "game/core/player_settings_asset.h"

GW_DEFINE_TYPE(UserSettings) {
  t.field("dataAsset", &UserSettings::dataAsset);
  t.field("togal", &UserSettings::togal);
  t.field("backgroundMusic", &UserSettings::backgroundMusic);
  t.method("toggleClicked", &UserSettings::toggleClicked);
  t.method("gameMusicToggeled", &UserSettings::gameMusicToggeled);
  t.method("GameMusic", &UserSettings::GameMusic);
}

void UserSettings::firstFrame() { gameBg = engine::findObject("GameBGMusic"); }

void UserSettings::frame() {
  if (!dataAsset) return;
  GameMusic();
  if (togal) togal->setIsOn(dataAsset->Vibration);
}

// The click has to reach the asset before the next frame, because frame sets the toggle back to
// whatever the asset holds.
void UserSettings::toggleClicked() {
  if (!dataAsset || !togal) return;
  dataAsset->Vibration = togal->isOn();
  engine::log::debug(dataAsset->Vibration ? "Toggle  tic hua hai " : "Toggle  untic hua hai ");
}

void UserSettings::gameMusicToggeled() {
  if (dataAsset && backgroundMusic) dataAsset->gameMusic = backgroundMusic->isOn();
}

void UserSettings::GameMusic() {
  if (!dataAsset) return;
  if (gameBg) {
    if (auto* music = gameBg->getComponent<engine::AudioSource>())
      music->volume = dataAsset->gameMusic ? kMusicVolume : 0.0f;
  }
  if (backgroundMusic) backgroundMusic->setIsOn(dataAsset->gameMusic);
}
