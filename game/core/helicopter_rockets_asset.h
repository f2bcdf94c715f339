#pragma once
// The helicopter data asset: the rockets the support helicopter has left.
#include "engine/core/reflect.h"
#include "engine/persist/data_asset.h"

class HelicopDataAsset : public engine::DataAsset {
 public:
  GW_REFLECT(HelicopDataAsset);

  int _RocketCount = 0;
  bool haveRocket = false;
};
