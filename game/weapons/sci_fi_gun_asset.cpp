/*
 * Registers the sci-fi gun description and its data-asset base, so its fields are reachable by
 * name.
 */
#include "game/weapons/sci_fi_gun_asset.h"

#include "engine/core/builder.h"

GW_DEFINE_TYPE(SciFiDataAsset) {
  t.base<engine::DataAsset>();
  t.field("name", &SciFiDataAsset::name);
  t.field("totalBullets", &SciFiDataAsset::totalBullets);
  t.field("damage", &SciFiDataAsset::damage);
}
