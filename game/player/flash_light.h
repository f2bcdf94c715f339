#pragma once
// The HUD's flashlight button: toggles the light that is the fifth child (index 4) of the player.
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class PlayerHealth;

inline constexpr size_t kPlayerFlashlight = 4;

class FlashLight : public engine::Component {
 public:
  GW_REFLECT(FlashLight);

  engine::Ref<PlayerHealth> player;
  bool flashlight = false;

  void firstFrame() override;
  void frame() override;
  void flashLightEnable() { flashlight = !flashlight; }
};
