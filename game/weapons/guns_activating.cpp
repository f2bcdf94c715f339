#include "game/weapons/guns_activating.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "game/weapons/gun_des_scriptable_object.h"

GW_DEFINE_TYPE(GunsActivating) {
  t.field("gun", &GunsActivating::gun);
  t.field("gunScriptable", &GunsActivating::gunScriptable);
}

void GunsActivating::frame() {
  if (gun && gunScriptable && gunScriptable->Buy) gun->setActive(true);
}
