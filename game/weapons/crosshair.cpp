/*
 * Widens or narrows a pixel gap from the input each frame and draws four bars at that distance
 * from the screen centre. frame() changes the gap and then brings it back within its limits, while
 * drawGui() just reads it. The bars share one style, whose background is the single-pixel texture
 * that created() makes and fills.
 */
#include "game/weapons/crosshair.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

GW_DEFINE_TYPE(spreading) {
  t.field("spread", &spreading::spread);
  t.field("maxSpread", &spreading::maxSpread);
  t.field("minSpread", &spreading::minSpread);
  t.field("spreadPerSecond", &spreading::spreadPerSecond);
  t.field("decreasePerSecond", &spreading::decreasePerSecond);
}

GW_DEFINE_TYPE(Crosshair) {
  t.field("drawCrosshair", &Crosshair::drawCrosshair);
  t.field("crosshairColor", &Crosshair::crosshairColor);
  t.field("width", &Crosshair::width);
  t.field("height", &Crosshair::height);
  t.field("spread", &Crosshair::spread);
  t.method("Fire", &Crosshair::Fire);
}

void Crosshair::SetColor(engine::Texture2D& texture, const engine::Color& color) {
  for (int y = 0; y < texture.height(); ++y) {
    for (int x = 0; x < texture.width(); ++x) texture.setPixel(x, y, color);
  }
  texture.apply();
}

void Crosshair::created() {
  crosshairColor = engine::colors::white;
  object().setActive(false);
  tex = std::make_unique<engine::Texture2D>(1, 1);
  SetColor(*tex, crosshairColor);
  // `tex` stays the owner and the style is given its raw pointer, so code that replaces `tex` has
  // to set the background again.
  lineStyle.background = tex.get();
}

void Crosshair::frame() {
  const engine::Input& in = engine::Runtime::current().service<engine::Input>();
  const float dt = engine::deltaTime();
  if (in.mouseButton(0) || in.key(engine::KeyCode::W)) {
    // With the defaults the gap opens at 30 * 5 = 150 pixels a second, going from 20 to 60 in
    // about 0.27 s; it closes at 125, which takes 0.32 s.
    spread.spread += spread.spreadPerSecond * dt * 5;
  } else {
    spread.spread -= spread.decreasePerSecond * dt * 5;
  }
  // Below the least first, then above the most, so that scene data with the two swapped cannot fault.
  if (spread.spread < spread.minSpread) {
    spread.spread = spread.minSpread;
  } else if (spread.spread > spread.maxSpread) {
    spread.spread = spread.maxSpread;
  }
}

void Crosshair::drawGui(engine::Gui& gui) {
  if (!drawCrosshair) return;
  const float cx = static_cast<float>(gui.screenWidth() / 2), cy = static_cast<float>(gui.screenHeight() / 2);
  const float s = spread.spread, w = static_cast<float>(width), h = static_cast<float>(height);
  // The division is done on integers: a thickness of 3 gives 1, so the bar covers the centre pixel
  // and one on each side.
  const float halfW = static_cast<float>(width / 2);
  // Boxes are placed by their top left corner, so this one starts a gap plus a bar length above
  // the centre. With a gap and length of 20 and the centre at 540, it spans 500 to 520, and the
  // bottom bar 560 to 580.
  gui.box({cx - halfW, cy - (s + h), w, h}, lineStyle);  // top
  gui.box({cx - halfW, cy + s, w, h}, lineStyle);        // bottom
  // The side bars swap width and height, so the same two settings give their thickness and length.
  gui.box({cx + s, cy - halfW, h, w}, lineStyle);        // right
  gui.box({cx - (s + h), cy - halfW, h, w}, lineStyle);  // left
}
