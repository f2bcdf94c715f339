#include "game/economy/total_gold.h"

#include "engine/core/builder.h"
#include "engine/ui/text.h"
#include "game/economy/balance_label.h"
#include "game/economy/player_pref_manager.h"

GW_DEFINE_TYPE(TotalGold) { t.field("text", &TotalGold::text); }

void TotalGold::created() { text = getComponent<engine::Text>(); }

void TotalGold::frame() {
  if (!text) return;
  PlayerPrefManager::EnsureLoaded();
  text->text = balanceLabel(text->text, PlayerPrefManager::gold);
  // Writes and saves the gold key on every frame; the save does no disk work while gold is unchanged.
  PlayerPrefManager::UpdateGold();
}
