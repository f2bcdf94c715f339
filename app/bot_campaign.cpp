#include "app/bot_campaign.h"

#include <algorithm>
#include <cctype>

#include "app/bot.h"

namespace app {

void CampaignPlan::see(const BotView& view) {
  // A level's scene is "Level" and its number, as the button that opened it says.
  constexpr std::string_view kLevel = "Level";
  const std::string& scene = view.scene;
  if (scene.size() > kLevel.size() && scene.compare(0, kLevel.size(), kLevel) == 0 &&
      std::all_of(scene.begin() + kLevel.size(), scene.end(), [](unsigned char c) { return std::isdigit(c); })) {
    playing_ = std::stoi(scene.substr(kLevel.size()));
    return;
  }
  const bool rewardShows = std::any_of(view.texts.begin(), view.texts.end(),
                                       [](const std::string& t) { return t.rfind("Total Coin", 0) == 0; });
  if (rewardShows) won_ = std::max(won_, playing_);
}

}  // namespace app
