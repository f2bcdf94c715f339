#pragma once
// Names the gun that the free-gun reward gives away; it has no behaviour of its own.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class gunDesDataAsset;

class machineGunFree : public engine::Component {
 public:
  GW_REFLECT(machineGunFree);

  gunDesDataAsset* gun = nullptr;
};
