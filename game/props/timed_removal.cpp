/*
 * Both types schedule the destruction of their object once, on the first frame, without a routine.
 */
#include "game/props/timed_removal.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"

GW_DEFINE_TYPE(DestroyEnemyObject) {}
GW_DEFINE_TYPE(DestroyGameComponent) {}

void DestroyEnemyObject::firstFrame() { engine::destroy(object(), 3); }

void DestroyGameComponent::firstFrame() { engine::destroy(object(), 2); }
