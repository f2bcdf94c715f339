#include "game/economy/user_settings.h"

#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/ui/toggle.h"
#include "game/core/player_settings_asset.h"

GW_DEFINE_TYPE(UserSettings) {
  t.field("scriptableObject", &UserSettings::scriptableObject);
  t.field("togal", &UserSettings::togal);
  t.field("backgroundMusic", &UserSettings::backgroundMusic);
  t.method("toggleClicked", &UserSettings::toggleClicked);
  t.method("gameMusicToggeled", &UserSettings::gameMusicToggeled);
  t.method("GameMusic", &UserSettings::GameMusic);
}

void UserSettings::firstFrame() { gameBg = engine::findObject("GameBGMusic"); }

void UserSettings::frame() {
  if (!scriptableObject) return;
  GameMusic();
  if (togal) togal->setIsOn(scriptableObject->Vibration);
}

void UserSettings::toggleClicked() {
  if (!scriptableObject || !togal) return;
  scriptableObject->Vibration = togal->isOn();
  engine::log::debug(scriptableObject->Vibration ? "Toggle  tic hua hai " : "Toggle  untic hua hai ");
}

void UserSettings::gameMusicToggeled() {
  if (scriptableObject && backgroundMusic) scriptableObject->gameMusic = backgroundMusic->isOn();
}

void UserSettings::GameMusic() {
  if (!scriptableObject) return;
  if (gameBg) {
    if (auto* music = gameBg->getComponent<engine::AudioSource>())
      music->volume = scriptableObject->gameMusic ? kMusicVolume : 0.0f;
  }
  if (backgroundMusic) backgroundMusic->setIsOn(scriptableObject->gameMusic);
}
