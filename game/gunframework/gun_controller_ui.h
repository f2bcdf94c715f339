#pragma once
// The modular guns' HUD: the current gun's icon, the ammunition counter ("12 | 36", or "12" for a gun
// without reserve), a hit marker that shows white on a hit and red on a kill, fully for 0.1 s after the
// last hit and then fading, and the crosshair it finds in the scene.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class CrosshairController;
class GunHandler;
namespace engine {
class Image;
class Text;
}  // namespace engine

class GunControllerUI : public engine::Component {
 public:
  GW_REFLECT(GunControllerUI);

  engine::Ref<engine::Image> gunImage;
  engine::Ref<engine::Image> hitmarkerImage;
  engine::Ref<engine::Text> ammoText;
  engine::Ref<CrosshairController> crosshair;
  engine::Ref<GunHandler> currentGun;
  float showingHit = 0;

  void firstFrame() override;
  void frame() override;
  void UpdateGunUI(GunHandler* gunHandler);
  void ShowHitmarker(bool killed);
  void SetCrosshair(float s, bool h);
};
