/*
 * Schedules the host object's removal on its first frame, passing `lifetime` as the delay.
 */
#include "game/weapons/destroy_explosion.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"

GW_DEFINE_TYPE(DestroyExplosion) { t.field("lifetime", &DestroyExplosion::lifetime); }

void DestroyExplosion::firstFrame() { engine::destroy(object(), lifetime); }
