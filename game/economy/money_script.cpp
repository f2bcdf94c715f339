/*
 * Registers the three data fields; the extra includes complete types the header only
 * forward-declares.
 */
#include "game/economy/money_script.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "game/player/player_health.h"

GW_DEFINE_TYPE(MoneyScript) {
  t.field("moneyValue", &MoneyScript::moneyValue);
  t.field("player", &MoneyScript::player);
  t.field("playerHealth", &MoneyScript::playerHealth);
}
