#pragma once
// The store page's stock counters, written every frame as bare numbers: the health boosters,
// multi-rocket salvos and second chances of the player settings, and the helicopter's rockets.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Text;
}
class HelicopDataAsset;
class PlayerSettingsDataAssets;

class PlayerDataAssetDisplay : public engine::Component {
 public:
  GW_REFLECT(PlayerDataAssetDisplay);

  PlayerSettingsDataAssets* player = nullptr;
  engine::Ref<engine::Text> healhText, rocketText, secondChance;

  void frame() override;
};

class HelicopDataAssetDisplay : public engine::Component {
 public:
  GW_REFLECT(HelicopDataAssetDisplay);

  HelicopDataAsset* HeliStuffs = nullptr;
  engine::Ref<engine::Text> rocketAmount;

  void frame() override;
  // Does nothing.
  void rocket() {}
};
