#pragma once
// The modular guns' crosshair: four arms around a centre dot. The arms sit 12 interface pixels plus
// the integer part of spread × 1019.6 out from the centre and ease there at a fraction of 8 × frame
// time; the five images fade out (while aiming or without a gun) and back in at 2 per second.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {
class Image;
class UiRect;
}  // namespace engine

struct CrosshairTessik {
  GW_REFLECT(CrosshairTessik);

  engine::Ref<engine::UiRect> top;
  engine::Ref<engine::UiRect> bottom;
  engine::Ref<engine::UiRect> left;
  engine::Ref<engine::UiRect> right;
  engine::Ref<engine::Image> cursor;
  float spread = 0.01f;
  bool initialized = false;
  bool hide = false;
  engine::Color fadedColor = engine::colors::white;
  engine::Ref<engine::Image> topImg;
  engine::Ref<engine::Image> bottomImg;
  engine::Ref<engine::Image> leftImg;
  engine::Ref<engine::Image> rightImg;

  void SetCrosshair(float s, bool h) {
    spread = s;
    hide = h;
  }
  void UpdateCrosshair();
  void Initialized();
  void UpdateSpread();
  void UpdateFade();
  // How far out the arms go for `spread`, in interface pixels.
  static float ArmDistance(float spread);
};

class CrosshairController : public engine::Component {
 public:
  GW_REFLECT(CrosshairController);

  CrosshairTessik crosshair;

  void SetCrosshair(float s, bool h) { crosshair.SetCrosshair(s, h); }
  void frame() override;
};
