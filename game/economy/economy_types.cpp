/*
 * Enrols the economy types with the engine in a single call. The function lists types and nothing
 * more: the names of their fields and methods come from the GW_DEFINE_TYPE block beside each
 * type's code, as in AdManager or Buying. A new economy type therefore needs both its own block
 * and a line here.
 */
#include "game/economy/economy_types.h"

#include "engine/core/builder.h"
#include "game/economy/ad_manager.h"
#include "game/economy/audio_manager.h"
#include "game/economy/bonus_coin_pannel_opener.h"
#include "game/economy/buying.h"
#include "game/economy/coins_manager.h"
#include "game/economy/desktop_settings_panel.h"
#include "game/economy/double_the_reward.h"
#include "game/economy/gun_reward_pannel.h"
#include "game/economy/money_script.h"
#include "game/economy/persistable_so.h"
#include "game/economy/player_buying.h"
#include "game/economy/player_pref_manager.h"
#include "game/economy/privacy.h"
#include "game/economy/redeme_gold.h"
#include "game/economy/reset_assets.h"
#include "game/economy/reward_pannel.h"
#include "game/economy/reward_pannel_testing.h"
#include "game/economy/second_chance_button.h"
#include "game/economy/stock_displays.h"
#include "game/economy/total_coin.h"
#include "game/economy/total_gold.h"
#include "game/economy/user_settings.h"

void registerEconomyTypes() {
  engine::registerType<PersistableSO>();
  engine::registerType<ResetDataAssets>();
  engine::registerType<PlayerDataAssetDisplay>();
  engine::registerType<HelicopDataAssetDisplay>();
  engine::registerType<UserSettings>();
  engine::registerType<DesktopSettingsPanel>();
  // Not a component but the element type of AudioManager's sound list, so it is registered in its
  // own right.
  engine::registerType<Sound>();
  engine::registerType<AudioManager>();
  engine::registerType<privacy>();
  engine::registerType<Buying>();
  engine::registerType<PlayerBuying>();
  engine::registerType<PlayerPrefManager>();
  // Buying also has a method registered as "DecreaseCoin"; there it upgrades a gun, here it
  // removes 10 coins, and the owning type tells them apart.
  engine::registerType<CoinsManager>();
  engine::registerType<TotalCoin>();
  engine::registerType<TotalGold>();
  // Has fields but no methods to register.
  engine::registerType<MoneyScript>();
  engine::registerType<AdManager>();
  engine::registerType<RewardPannel>();
  engine::registerType<RewardPannelTesting>();
  engine::registerType<BonusCoinPannelOpener>();
  engine::registerType<GunRewardPannel>();
  engine::registerType<DoubleTheReward>();
  engine::registerType<secondChanceButton>();
  engine::registerType<redemeGold>();
}
