/*
 * Describes the asset's two fields and its DataAsset base to the reflection system.
 */
#include "game/core/helicopter_rockets_asset.h"

#include "engine/core/builder.h"

GW_DEFINE_TYPE(HelicopDataAsset) {
  t.base<engine::DataAsset>();
  t.field("_RocketCount", &HelicopDataAsset::_RocketCount);
  t.field("haveRocket", &HelicopDataAsset::haveRocket);
}
