/*
 * Turns the arrival of an object tagged "Player" into a request: the flag is static, so the volume
 * needs no reference to a car.
 */
#include "game/vehicles/automatic_exit_from_vechicle.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/vehicles/vehicle_enter.h"

GW_DEFINE_TYPE(AutomaticExitFromVechicle) {}

void AutomaticExitFromVechicle::triggerEntered(engine::Collider& other) {
  if (other.object().compareTag("Player")) vehicleEnter::autoExitBool = true;
}
