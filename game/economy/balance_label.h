#pragma once
// The text of a balance label: what the label was designed to say before its first ":", then ":" and
// the balance ("Coins:0" with 250 coins reads "Coins:250"; an empty label reads ":250").
#include <string>
#include <string_view>

std::string balanceLabel(std::string_view current, int balance);
