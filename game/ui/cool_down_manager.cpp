/*
 * Settles at creation which component the static `instance` refers to: an empty reference is
 * filled, a filled one stays as it is.
 */
#include "game/ui/cool_down_manager.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

GW_DEFINE_TYPE(CoolDownManager) {}

void CoolDownManager::created() {
  if (!instance.get()) {
    instance = this;
  } else {
    engine::destroy(*this);
  }
  object().keepAcrossScenes();
}
