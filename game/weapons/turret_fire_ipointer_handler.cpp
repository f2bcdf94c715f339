/*
 * Translates pointer events on the button into the static flag that TurretFire polls each frame,
 * so neither object needs a handle to the other.
 */
#include "game/weapons/turret_fire_ipointer_handler.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "game/weapons/turret_fire.h"

GW_DEFINE_TYPE(TurretFireIpointerHandler) {}

void TurretFireIpointerHandler::pointerDown(const engine::PointerEvent&) {
  TurretFire::x = true;
  engine::log::debug("OnpointerDown");
}

void TurretFireIpointerHandler::pointerUp(const engine::PointerEvent&) {
  TurretFire::x = false;
  engine::log::debug("Onpointerup");
}
