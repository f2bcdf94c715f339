#pragma once
// The order in which the bot plays the levels, as a player going through the game: the level after
// the last one it has won in this run, "Level 1" at first, picked with the menu's level button of that
// label. The menu shows the reward panel after every level, won or lost; the level was lost when its
// game-over panel ("You died") showed while it was played and its level-complete panel did not (the
// last wave can still fall to the player's shots as the player dies), and is then played again.
#include <string>

namespace app {

struct BotView;

class CampaignPlan {
 public:
  // Looks at the screen: which level is being played and whether it shows the game-over panel; back
  // in the menu, whether the reward shows.
  void see(const BotView& view);
  // The label of the level button to press next.
  std::string nextButton() const { return "Level " + std::to_string(won_ + 1); }

 private:
  int playing_ = 0;       // the level being played or last played, from 1; 0 before the first
  bool inLevel_ = false;  // in the last look
  // In the level being played or last played: the game-over panel showed, the level-complete panel.
  bool died_ = false;
  bool completed_ = false;
  int won_ = 0;  // the highest level won in this run
};

}  // namespace app
