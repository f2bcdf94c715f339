/*
 * Switches its object off once and leaves showing it to other code.
 */
#include "game/weapons/collimator.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"

GW_DEFINE_TYPE(Collimator) {}

void Collimator::firstFrame() { object().setActive(false); }
