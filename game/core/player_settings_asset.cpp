#include "game/core/player_settings_asset.h"

#include "engine/core/builder.h"

GW_DEFINE_TYPE(PlayerSettingsScriptableObjects) {
  t.base<engine::DataAsset>();
  t.field("healthBooster", &PlayerSettingsScriptableObjects::healthBooster);
  t.field("healthBoosterPrice", &PlayerSettingsScriptableObjects::healthBoosterPrice);
  t.field("MultiRockets", &PlayerSettingsScriptableObjects::MultiRockets);
  t.field("MultirocketPrice", &PlayerSettingsScriptableObjects::MultirocketPrice);
  t.field("SecondChance", &PlayerSettingsScriptableObjects::SecondChance);
  t.field("secondChancePrice", &PlayerSettingsScriptableObjects::secondChancePrice);
  t.field("TotalGold", &PlayerSettingsScriptableObjects::TotalGold);
  t.field("healthBoosterBool", &PlayerSettingsScriptableObjects::healthBoosterBool);
  t.field("HaveMultirocketBool", &PlayerSettingsScriptableObjects::HaveMultirocketBool);
  t.field("Vibration", &PlayerSettingsScriptableObjects::Vibration);
  t.field("GameAudio", &PlayerSettingsScriptableObjects::GameAudio);
  t.field("gameMusic", &PlayerSettingsScriptableObjects::gameMusic);
  t.field("PlayerTemperoryHealth", &PlayerSettingsScriptableObjects::PlayerTemperoryHealth);
}
