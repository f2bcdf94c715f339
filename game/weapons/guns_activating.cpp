/*
 * Activates `gun` while its description has Buy set; nothing here deactivates it, and a missing
 * reference skips the step.
 */
#include "game/weapons/guns_activating.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "game/weapons/gun_description_asset.h"

GW_DEFINE_TYPE(GunsActivating) {
  t.field("gun", &GunsActivating::gun);
  t.field("gunDataAsset", &GunsActivating::gunDataAsset);
}

void GunsActivating::frame() {
  if (gun && gunDataAsset && gunDataAsset->Buy) gun->setActive(true);
}
