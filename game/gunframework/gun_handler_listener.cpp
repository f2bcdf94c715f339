/*
 * Holds the event lists that GunHandler raises, so that effects can follow a gun without the
 * handler knowing them; Initialize stores the gun whose wind-up getDelayTime reads.
 */
#include "game/gunframework/gun_handler_listener.h"

#include "engine/core/builder.h"
#include "game/gunframework/gun_object.h"

GW_DEFINE_TYPE(GunHandlerListener) {
  t.field("onShoot", &GunHandlerListener::onShoot);
  t.field("onReload", &GunHandlerListener::onReload);
  t.field("onPutAway", &GunHandlerListener::onPutAway);
  t.field("onTakeOut", &GunHandlerListener::onTakeOut);
  t.field("gun", &GunHandlerListener::gun);
}

void GunHandlerListener::Initialize(GunObject* g) { gun = g; }

float GunHandlerListener::getDelayTime() const { return gun ? gun->fireDelay : 0.0f; }
