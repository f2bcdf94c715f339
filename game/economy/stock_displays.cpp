#include "game/economy/stock_displays.h"

#include <string>

#include "engine/core/builder.h"
#include "engine/ui/text.h"
#include "game/core/helicopter_rockets_asset.h"
#include "game/core/player_settings_asset.h"

GW_DEFINE_TYPE(PlayerScriptableObjectDisplay) {
  t.field("player", &PlayerScriptableObjectDisplay::player);
  t.field("healhText", &PlayerScriptableObjectDisplay::healhText);
  t.field("rocketText", &PlayerScriptableObjectDisplay::rocketText);
  t.field("secondChance", &PlayerScriptableObjectDisplay::secondChance);
}

GW_DEFINE_TYPE(HelicopScriptableDisplay) {
  t.field("HeliStuffs", &HelicopScriptableDisplay::HeliStuffs);
  t.field("rocketAmount", &HelicopScriptableDisplay::rocketAmount);
  t.method("rocket", &HelicopScriptableDisplay::rocket);
}

namespace {
void show(const engine::Ref<engine::Text>& text, int value) {
  if (text) text->text = std::to_string(value);
}
}  // namespace

void PlayerScriptableObjectDisplay::frame() {
  if (!player) return;
  show(healhText, player->healthBooster);
  show(rocketText, player->MultiRockets);
  show(secondChance, player->SecondChance);
}

void HelicopScriptableDisplay::frame() {
  if (HeliStuffs) show(rocketAmount, HeliStuffs->_RocketCount);
}
