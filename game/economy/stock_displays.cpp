/*
 * Copies stock counts from the data assets into text labels on every frame. Nothing has to notify
 * the displays: a changed count appears the next time frame() runs.
 */
#include "game/economy/stock_displays.h"

#include <string>

#include "engine/core/builder.h"
#include "engine/ui/text.h"
#include "game/core/helicopter_rockets_asset.h"
#include "game/core/player_settings_asset.h"

GW_DEFINE_TYPE(PlayerDataAssetDisplay) {
  t.field("player", &PlayerDataAssetDisplay::player);
  t.field("healhText", &PlayerDataAssetDisplay::healhText);
  t.field("rocketText", &PlayerDataAssetDisplay::rocketText);
  t.field("secondChance", &PlayerDataAssetDisplay::secondChance);
}

GW_DEFINE_TYPE(HelicopDataAssetDisplay) {
  t.field("HeliStuffs", &HelicopDataAssetDisplay::HeliStuffs);
  t.field("rocketAmount", &HelicopDataAssetDisplay::rocketAmount);
  t.method("rocket", &HelicopDataAssetDisplay::rocket);
}

namespace {
void show(const engine::Ref<engine::Text>& text, int value) {
  // A label that is not set is skipped and the others still update. A negative count keeps its
  // sign, so a SecondChance of -1 reads "-1".
  if (text) text->text = std::to_string(value);
}
}  // namespace

void PlayerDataAssetDisplay::frame() {
  if (!player) return;
  show(healhText, player->healthBooster);
  show(rocketText, player->MultiRockets);
  show(secondChance, player->SecondChance);
}

void HelicopDataAssetDisplay::frame() {
  // Without the asset the label keeps the text it had.
  if (HeliStuffs) show(rocketAmount, HeliStuffs->_RocketCount);
}
