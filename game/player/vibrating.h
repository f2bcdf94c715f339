#pragma once
// Buzzes the phone for 50 ms on every frame while enabled, unless the player switched vibration off in
// the settings. Scene data and animations enable and disable it (the weapons' fire clips, say).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class PlayerSettingsDataAssets;

class Vibrating : public engine::Component {
 public:
  GW_REFLECT(Vibrating);

  PlayerSettingsDataAssets* playerSettings = nullptr;

  void frame() override;
};
