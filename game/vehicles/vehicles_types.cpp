/*
 * Registers the four vehicle component types in one call, so startup code need not name them; a
 * type added to this group needs its own line here.
 */
#include "game/vehicles/vehicles_types.h"

#include "engine/core/builder.h"
#include "game/vehicles/automatic_exit_from_vechicle.h"
#include "game/vehicles/vehicle_enemy_killer.h"
#include "game/vehicles/vehicle_enter.h"
#include "game/vehicles/vehicle_gui_enable.h"

void registerVehiclesTypes() {
  engine::registerType<vehicleEnter>();
  engine::registerType<vehicleGuiEnable>();
  engine::registerType<AutomaticExitFromVechicle>();
  engine::registerType<VehicleEnemyKiller>();
}
