#pragma once
// The description of one sci-fi gun: its name, its firing budget in seconds of firing and the damage
// of its hit test.
#include <string>

#include "engine/core/reflect.h"
#include "engine/persist/data_asset.h"

class SciFiDataAsset : public engine::DataAsset {
 public:
  GW_REFLECT(SciFiDataAsset);

  std::string name;
  int totalBullets = 0;
  int damage = 0;
};
