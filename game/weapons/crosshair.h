#pragma once
// The crosshair of the weapon in hand: four bars drawn by the immediate-mode GUI around the screen
// centre, with a gap that opens while the fire button (the primary pointer) or W is held and closes
// again after, between `minSpread` and `maxSpread` pixels. Its object hides itself when created; the
// weapon in hand shows it while not zoomed.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"
#include "engine/ui/gui.h"
#include "engine/ui/texture2d.h"

// The crosshair's gap in pixels and how fast it opens and closes (per second, times 5).
struct spreading {
  GW_REFLECT(spreading);
  float spread = 20;
  float maxSpread = 60;
  float minSpread = 20;
  float spreadPerSecond = 30;
  float decreasePerSecond = 25;
};

class Crosshair : public engine::Component {
 public:
  GW_REFLECT(Crosshair);

  bool drawCrosshair = true;
  engine::Color crosshairColor = engine::colors::white;
  int width = 3;    // bar thickness, pixels
  int height = 20;  // bar length, pixels
  spreading spread;
  std::unique_ptr<engine::Texture2D> tex;  // 1 x 1, `crosshairColor`; made when created
  engine::GuiStyle lineStyle;              // `tex` as background; made when created

  // Does nothing: the gap follows the fire button by itself.
  void Fire() {}
  // Fills every pixel of `texture` with `color` and applies it.
  static void SetColor(engine::Texture2D& texture, const engine::Color& color);

  void created() override;
  void frame() override;
  void drawGui(engine::Gui& gui) override;
};
