#pragma once
// The order in which the bot plays the levels, as a player going through the game: the level after
// the last one it has won in this run, "Level 1" at first, picked with the menu's level button of that
// label. It has won the level it played when the menu shows the reward panel after it; a level lost
// (no reward) is played again.
#include <string>

namespace app {

struct BotView;

class CampaignPlan {
 public:
  // Looks at the screen: which level is being played and, back in the menu, whether the reward shows.
  void see(const BotView& view);
  // The label of the level button to press next.
  std::string nextButton() const { return "Level " + std::to_string(won_ + 1); }

 private:
  int playing_ = 0;  // the level being played or last played, from 1; 0 before the first
  int won_ = 0;      // the highest level won in this run
};

}  // namespace app
