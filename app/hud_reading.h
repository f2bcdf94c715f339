#pragma once
// What the screen tells a player: the ammunition counter ("clip/reserve", drawn by the weapon or
// shown in a HUD text), the player's health ("HealthText"), the sci-fi gun's budget bar ("AmmoImage"), the buttons that
// can be pressed (not those under a panel drawn over them), the controls that act while held and the on-screen pad
// buttons (the grenade's "G"), every text that shows (prompts, hints), and the ammunition pickups in
// the arena.
#include <optional>
#include <string>
#include <vector>

#include "app/bot.h"

namespace engine {
class SceneObject;
}

namespace app {

struct HudReading {
  std::optional<int> clip;
  std::optional<int> reserve;
  std::vector<BotView::Button> buttons;
  std::vector<BotView::Button> holdButtons;
  std::vector<BotView::Button> padButtons;
  std::optional<float> sciFiBudget;
  std::vector<std::string> texts;  // without their tags; texts faded out by their canvas group are not shown
  std::vector<engine::SceneObject*> ammoPickups;
  std::optional<int> coins;   // a shown text "Coins:N"
  std::optional<int> health;  // the health counter, a shown text "HealthText"
};

// "30/120" (blanks allowed around the numbers) as clip and reserve; nothing for any other text.
bool parseAmmoCounter(std::string_view text, int& clip, int& reserve);
// A whole number, blanks allowed around it ("13000", " 7 "); nothing for any other text.
bool parseNumber(std::string_view text, int& out);

HudReading readHud();

}  // namespace app
