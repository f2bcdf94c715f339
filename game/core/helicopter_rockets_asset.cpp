#include "game/core/helicopter_rockets_asset.h"

#include "engine/core/builder.h"

GW_DEFINE_TYPE(HelicopScriptableObject) {
  t.base<engine::DataAsset>();
  t.field("_RocketCount", &HelicopScriptableObject::_RocketCount);
  t.field("haveRocket", &HelicopScriptableObject::haveRocket);
}
