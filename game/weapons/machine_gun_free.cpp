/*
 * Registers the `gun` reference, the only data this component holds.
 */
#include "game/weapons/machine_gun_free.h"

#include "engine/core/builder.h"
#include "game/weapons/gun_description_asset.h"

GW_DEFINE_TYPE(machineGunFree) { t.field("gun", &machineGunFree::gun); }
