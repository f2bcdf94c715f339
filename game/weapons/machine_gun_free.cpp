#include "game/weapons/machine_gun_free.h"

#include "engine/core/builder.h"
#include "game/weapons/gun_des_scriptable_object.h"

GW_DEFINE_TYPE(machineGunFree) { t.field("gun", &machineGunFree::gun); }
