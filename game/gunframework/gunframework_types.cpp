#include "game/gunframework/gunframework_types.h"

#include "engine/core/builder.h"
#include "game/gunframework/hand_sway.h"

void registerGunframeworkTypes() { engine::registerType<HandSway>(); }
