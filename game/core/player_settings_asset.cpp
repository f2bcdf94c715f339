/*
 * Describes the player-settings asset to the reflection system: its DataAsset base and then its
 * fields, each bound to a name. The strings are the names that reflection gets, so renaming a C++
 * member leaves them as they are, while changing a string changes the name under which the field
 * is known.
 */
#include "game/core/player_settings_asset.h"

#include "engine/core/builder.h"

GW_DEFINE_TYPE(PlayerSettingsDataAssets) {
  t.base<engine::DataAsset>();
  t.field("healthBooster", &PlayerSettingsDataAssets::healthBooster);
  t.field("healthBoosterPrice", &PlayerSettingsDataAssets::healthBoosterPrice);
  t.field("MultiRockets", &PlayerSettingsDataAssets::MultiRockets);
  t.field("MultirocketPrice", &PlayerSettingsDataAssets::MultirocketPrice);
  t.field("SecondChance", &PlayerSettingsDataAssets::SecondChance);
  t.field("secondChancePrice", &PlayerSettingsDataAssets::secondChancePrice);
  t.field("TotalGold", &PlayerSettingsDataAssets::TotalGold);
  t.field("healthBoosterBool", &PlayerSettingsDataAssets::healthBoosterBool);
  t.field("HaveMultirocketBool", &PlayerSettingsDataAssets::HaveMultirocketBool);
  t.field("Vibration", &PlayerSettingsDataAssets::Vibration);
  t.field("GameAudio", &PlayerSettingsDataAssets::GameAudio);
  t.field("gameMusic", &PlayerSettingsDataAssets::gameMusic);
  t.field("PlayerTemperoryHealth", &PlayerSettingsDataAssets::PlayerTemperoryHealth);
}
