/*
 * Cuts the label at its first colon; without one the whole text is kept, so "Coins" with 5 reads
 * "Coins:5".
 */
#include "game/economy/balance_label.h"

#include "engine/math/text.h"

std::string balanceLabel(std::string_view current, int balance) {
  const std::string_view head = current.substr(0, current.find(':'));
  return std::string(head) + ":" + engine::text::integer(balance);
}
