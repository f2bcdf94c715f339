#include "game/gunframework/gunframework_types.h"

#include "engine/core/builder.h"
#include "game/gunframework/hand_sway.h"
#include "game/gunframework/scope_block_helper.h"

void registerGunframeworkTypes() {
  engine::registerType<HandSway>();
  engine::registerType<ScopeClearRange>();
  engine::registerType<ScopeBlockHelper>();
}
