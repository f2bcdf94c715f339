#include "game/weapons/weapons_types.h"

#include "engine/core/builder.h"
#include "engine/core/statics.h"
#include "game/weapons/ammo.h"
#include "game/weapons/damage_number_manager.h"
#include "game/weapons/grenade_slot.h"
#include "game/weapons/gun_controller.h"
#include "game/weapons/gun_des_scriptable_object.h"
#include "game/weapons/gundescription_display.h"

void registerWeaponsTypes() {
  engine::registerType<gunDesScriptableObject>();
  engine::registerType<Gun_Controller>();
  engine::registerType<Ammo>();
  engine::registerType<GundescriptionDisplay>();
  engine::registerType<GrenadeSlot>();
  engine::registerType<DamageNumberManager>();
  engine::registerType<DontSpawnNumbers>();
  engine::statics::addReset([] { DamageNumberManager::instance = nullptr; });
}
