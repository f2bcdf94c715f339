#pragma once
// A gun lying in the world: using it (scene data binds its interactable's use) gives the gun to the
// player's gun controller and removes the pickup.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class GunObject;

class GunPickup : public engine::Component {
 public:
  GW_REFLECT(GunPickup);

  GunObject* pickupThisGun = nullptr;

  void PickupAndGivePlayerGun();
};
