/*
 * Moves and fades the crosshair a little each frame towards the state last stored by
 * SetCrosshair(), which itself changes nothing on screen. UpdateCrosshair() looks up the arm
 * images on its first run, then eases the arm positions and applies one shared colour to all the
 * images.
 */
#include "game/gunframework/crosshair.h"

#include <cmath>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

GW_DEFINE_TYPE(CrosshairTessik) {
  t.field("top", &CrosshairTessik::top);
  t.field("bottom", &CrosshairTessik::bottom);
  t.field("left", &CrosshairTessik::left);
  t.field("right", &CrosshairTessik::right);
  t.field("cursor", &CrosshairTessik::cursor);
  t.field("spread", &CrosshairTessik::spread);
  t.field("initialized", &CrosshairTessik::initialized);
  t.field("hide", &CrosshairTessik::hide);
  t.field("fadedColor", &CrosshairTessik::fadedColor);
}

GW_DEFINE_TYPE(CrosshairController) { t.field("crosshair", &CrosshairController::crosshair); }

void CrosshairController::frame() { crosshair.UpdateCrosshair(); }

void CrosshairTessik::UpdateCrosshair() {
  if (!initialized) Initialized();
  UpdateSpread();
  UpdateFade();
}

void CrosshairTessik::Initialized() {
  auto imageOf = [](const engine::Ref<engine::UiRect>& r) -> engine::Image* {
    return r ? r->getComponent<engine::Image>() : nullptr;
  };
  topImg = imageOf(top);
  bottomImg = imageOf(bottom);
  leftImg = imageOf(left);
  rightImg = imageOf(right);
  fadedColor = engine::colors::white;
  initialized = true;
}

// The default spread of 0.01 gives 10.196, cut to 10, plus 12: the arms rest 22 pixels out.
float CrosshairTessik::ArmDistance(float s) { return std::trunc(s * 1019.6f) + 12; }

void CrosshairTessik::UpdateSpread() {
  const float d = ArmDistance(spread);
  // At 60 frames per second an arm covers about 0.13 of the remaining way per frame. The clamp
  // makes a frame of 0.125 s or longer land on the target instead of overshooting.
  const float t = engine::clamp01(engine::deltaTime() * 8);
  auto ease = [t](const engine::Ref<engine::UiRect>& arm, engine::Vec2 target) {
    if (arm) arm->anchoredPosition = engine::lerp(arm->anchoredPosition, target, t);
  };
  ease(top, {0, d});
  ease(bottom, {0, -d});
  ease(left, {d, 0});
  ease(right, {-d, 0});
}

void CrosshairTessik::UpdateFade() {
  // A full fade takes half a second, and reversing hide midway continues from the current alpha.
  fadedColor.a = engine::clamp01(fadedColor.a + (hide ? -1.0f : 1.0f) * engine::deltaTime() * 2);
  for (const auto* image : {&cursor, &topImg, &bottomImg, &leftImg, &rightImg}) {
    if (*image) (*image)->color = fadedColor;
  }
}
