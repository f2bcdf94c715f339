/*
 * Gathers what a player could read and press on the screen into one HudReading. The immediate-mode
 * GUI's labels are searched first for the ammo counter, then a single walk over the active objects
 * collects texts, numbers, controls and ammo pickups. Controls are listed only when they are shown
 * and a tap at their centre would reach them. Nothing is kept between calls, so each reading
 * stands for the moment it was taken.
 */
#include "app/hud_reading.h"

#include <charconv>

#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/pointer.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace app {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool shown(const engine::Component& c) { return c.isActiveAndEnabled() && engine::Canvas::visible(c.object()); }

// A tap at `point` would reach `button`: nothing drawn over it there takes the tap (a panel opened on
// top hides what lies under it).
bool reachable(const engine::SceneObject& button, engine::Vec2 point) {
  engine::Runtime* rt = engine::Runtime::currentOrNull();
  const engine::PointerRouter* router = rt ? rt->findService<engine::PointerRouter>() : nullptr;
  // Without a router there is nothing to ask about covering panels, so the button counts as
  // reachable. So does one where the ray meets no graphic, or meets one of the button's own
  // children, such as its label.
  if (!router) return true;
  const engine::Graphic* top = router->raycast(point);
  return !top || &top->object() == &button || top->object().isDescendantOf(button);
}

BotView::Button buttonOf(engine::SceneObject& o) {
  BotView::Button b;
  for (const engine::Text* text : o.getComponentsInChildren<engine::Text>())
    if (shown(*text)) b.texts.push_back(text->plainText());
  // The first shown text is the label; a button with only a picture goes by its object's name.
  b.label = b.texts.empty() ? o.name() : b.texts.front();
  b.centre = engine::layoutOf(o).rect.center();
  return b;
}

// A HUD control that acts while a pointer holds it: a pointer handler that is neither a button nor one
// of the on-screen controls (those stand for the pad and its buttons).
bool isHoldControl(const engine::SceneObject& o) {
  for (const auto& c : o.components()) {
    // This passes over the component, not the object: another pointer handler on the same object
    // can still make it a hold control.
    if (!dynamic_cast<engine::PointerHandler*>(c.get()) || dynamic_cast<engine::Selectable*>(c.get()) ||
        dynamic_cast<engine::OnScreenControl*>(c.get()))
      continue;
    if (c->isActiveAndEnabled() && engine::Canvas::visible(o)) return true;
  }
  return false;
}

}  // namespace

// Accepts a whole number from 0 up, with blanks around it. `out` may be written even when the
// result is false: "12x" leaves 12 in it and "-3" leaves -3, so use it only after a true result.
bool parseNumber(std::string_view s, int& out) {
  s = trim(s);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// "12 / 90" gives a clip of 12 and a reserve of 90. The text is split at the first slash, so
// "1/2/3" fails on "2/3". `clip` may already be changed when the reserve fails to parse.
bool parseAmmoCounter(std::string_view text, int& clip, int& reserve) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  return parseNumber(text.substr(0, slash), clip) && parseNumber(text.substr(slash + 1), reserve);
}

HudReading readHud() {
  HudReading hud;
  // Parsed into locals first, as a failed parse can leave a half-read value behind; the reading
  // takes them over only on success.
  int clip = 0, reserve = 0;
  // The weapon's own counter, drawn with the immediate-mode GUI, comes first; then the HUD's texts.
  if (engine::Runtime* rt = engine::Runtime::currentOrNull()) {
    if (const engine::Gui* gui = rt->findService<engine::Gui>()) {
      for (const engine::GuiCommand& c : gui->commands()) {
        if (c.kind == engine::GuiCommand::Kind::Label && parseAmmoCounter(c.text, clip, reserve)) {
          hud.clip = clip;
          hud.reserve = reserve;
          break;
        }
      }
    }
  }
  engine::visitActiveObjects([&](engine::SceneObject& o) {
    // Text drawn fully transparent is left out, since a player could not read it.
    if (auto* text = o.getComponent<engine::Text>(); text && shown(*text) && text->drawColor().a > 0) {
      const std::string plain = text->plainText();
      if (!hud.clip && parseAmmoCounter(plain, clip, reserve)) {
        hud.clip = clip;
        hud.reserve = reserve;
      }
      if (!plain.empty()) hud.texts.push_back(plain);
      if (int health = 0; !hud.health && o.name() == "HealthText" && parseNumber(plain, health)) hud.health = health;
      int coins = 0;
      // Skips the six characters of "Coins:"; parseNumber trims the blank that follows, so "Coins:
      // 25" gives 25.
      if (!hud.coins && plain.rfind("Coins:", 0) == 0 && parseNumber(std::string_view(plain).substr(6), coins))
        hud.coins = coins;
    }
    if (auto* button = o.getComponent<engine::Button>(); button && shown(*button) && button->isInteractable()) {
      BotView::Button b = buttonOf(o);
      // Only the centre is tested: a button partly covered by a panel is still listed while its
      // centre is free.
      if (reachable(o, b.centre)) hud.buttons.push_back(std::move(b));
    }
    if (isHoldControl(o)) {
      BotView::Button b = buttonOf(o);
      if (reachable(o, b.centre)) hud.holdButtons.push_back(std::move(b));
    }
    if (auto* pad = o.getComponent<engine::OnScreenControl>(); pad && shown(*pad)) {
      BotView::Button b = buttonOf(o);
      if (reachable(o, b.centre)) hud.padButtons.push_back(std::move(b));
    }
    if (o.name() == "AmmoImage") {
      if (auto* bar = o.getComponent<engine::Image>(); bar && shown(*bar)) hud.sciFiBudget = bar->drawnFill();
    }
    if (o.name().find("Ammo") != std::string::npos) {
      // The name alone is not enough, since "AmmoImage" contains "Ammo" too; a pickup must also
      // have an enabled trigger collider.
      if (auto* c = o.getComponent<engine::Collider>(); c && c->isTrigger && c->isActiveAndEnabled()) {
        hud.ammoPickups.push_back(&o);
      }
    }
    return false;
  });
  return hud;
}

}  // namespace app
