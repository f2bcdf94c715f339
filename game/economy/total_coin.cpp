/*
 * Rewrites the text on its own object with the current coin balance each frame, after making sure
 * the saved preferences are loaded.
 */
#include "game/economy/total_coin.h"

#include "engine/core/builder.h"
#include "engine/ui/text.h"
#include "game/economy/balance_label.h"
#include "game/economy/player_pref_manager.h"

GW_DEFINE_TYPE(TotalCoin) { t.field("text", &TotalCoin::text); }

void TotalCoin::created() { text = getComponent<engine::Text>(); }

void TotalCoin::frame() {
  if (!text) return;
  PlayerPrefManager::EnsureLoaded();
  text->text = balanceLabel(text->text, PlayerPrefManager::coins);
}
