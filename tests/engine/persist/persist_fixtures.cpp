/*
 * Describes the fixture types to the engine's reflection, so that data-asset files can hold them
 * by field name; the order of the field calls is the order in the file, name before Damage.
 */
#include "persist_fixtures.h"

#include "engine/core/builder.h"

GW_ENUM_NAMES(persisttest::Grade, {{"Common", 0}, {"Rare", 1}, {"Epic", 2}});

namespace persisttest {

GW_DEFINE_TYPE(Bar) {
  t.field("fill", &Bar::fill);
  t.field("label", &Bar::label);
}

GW_DEFINE_TYPE(GunAsset) {
  t.base<engine::DataAsset>();
  t.field("name", &GunAsset::name);
  t.field("Damage", &GunAsset::Damage);
  t.field("Reload", &GunAsset::Reload);
  t.field("Buy", &GunAsset::Buy);
  t.field("grade", &GunAsset::grade);
  t.field("offset", &GunAsset::offset);
  t.field("prices", &GunAsset::prices);
  t.field("bar", &GunAsset::bar);
  t.field("model", &GunAsset::model);
}

}  // namespace persisttest
