#include "game/weapons/sci_fi_gun_asset.h"

#include "engine/core/builder.h"

GW_DEFINE_TYPE(SciFiScriptableObject) {
  t.base<engine::DataAsset>();
  t.field("name", &SciFiScriptableObject::name);
  t.field("totalBullets", &SciFiScriptableObject::totalBullets);
  t.field("damage", &SciFiScriptableObject::damage);
}
