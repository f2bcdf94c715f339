/*
 * Hands the configured gun to the scene's controller, then destroys its own object, even when no
 * gun is set.
 */
#include "game/gunframework/gun_pickup.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "game/gunframework/gun_object.h"

GW_DEFINE_TYPE(GunPickup) {
  t.field("pickupThisGun", &GunPickup::pickupThisGun);
  t.method("PickupAndGivePlayerGun", &GunPickup::PickupAndGivePlayerGun);
}

void GunPickup::PickupAndGivePlayerGun() {
  if (pickupThisGun) pickupThisGun->AddTempGunToPlayer();
  engine::destroy(object());
}
