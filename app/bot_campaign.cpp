/*
 * Follows the campaign by reading the screen's texts. Looks inside a level gather its outcome, and
 * a look outside one that shows the reward turns that outcome into the highest level won.
 */
#include "app/bot_campaign.h"

#include <algorithm>
#include <cctype>

#include "app/bot.h"

namespace app {

namespace {

bool shows(const BotView& view, std::string_view start) {
  return std::any_of(view.texts.begin(), view.texts.end(),
                     [&](const std::string& t) { return t.rfind(start, 0) == 0; });
}

}  // namespace

void CampaignPlan::see(const BotView& view) {
  // A level's scene is "Level" and its number, as the button that opened it says.
  constexpr std::string_view kLevel = "Level";
  const std::string& scene = view.scene;
  if (scene.size() > kLevel.size() && scene.compare(0, kLevel.size(), kLevel) == 0 &&
      std::all_of(scene.begin() + kLevel.size(), scene.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const int level = std::stoi(scene.substr(kLevel.size()));
    if (!inLevel_ || level != playing_) died_ = completed_ = false;  // a new try
    playing_ = level;
    inLevel_ = true;
    if (shows(view, "You died")) died_ = true;
    if (shows(view, "Level complete")) completed_ = true;
    return;
  }
  inLevel_ = false;
  // Only a death without the complete panel holds the win back. The maximum keeps repeated looks
  // at the menu from changing anything, and a replayed lower level from lowering the count.
  if ((completed_ || !died_) && shows(view, "Total Coin")) won_ = std::max(won_, playing_);
}

}  // namespace app
