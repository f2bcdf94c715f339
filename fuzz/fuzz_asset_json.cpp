// The data-asset JSON reader: any text either overwrites the asset's fields or is an error that
// leaves the asset exactly as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/builder.h"
#include "engine/core/layer_mask.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/persist/asset_json.h"
#include "engine/persist/data_asset.h"

namespace {

enum class Mode { Off, Single, Burst };

// A reflected struct used as a list element, so that the input can also reach nested objects and a
// list inside a list.
struct Stats {
  GW_REFLECT(Stats);
  float fill = 0.5f;
  std::vector<std::string> notes;
};

// One field for each of many kinds of value: text, numbers, a flag, an enum, math types, a mask, a
// curve and lists. Many defaults are not zero or empty, so a field that is wrongly cleared shows
// up in the comparison.
struct FuzzAsset : engine::DataAsset {
  GW_REFLECT(FuzzAsset);
  std::string name = "gun";
  int damage = 10;
  float reload = 0.3f;
  bool owned = false;
  Mode mode = Mode::Single;
  engine::Vec3 offset{1, 2, 3};
  engine::Quat turn{1, 0, 0, 0};
  engine::Color tint;
  engine::LayerMask mask;
  engine::Curve recoil;
  std::vector<int> prices{1, 2};
  std::vector<Stats> stats{Stats{}};
};

}  // namespace

// The numbers must match the enumerators' values.
GW_ENUM_NAMES(Mode, {{"Off", 0}, {"Single", 1}, {"Burst", 2}});

namespace {

GW_DEFINE_TYPE(Stats) {
  t.field("fill", &Stats::fill);
  t.field("notes", &Stats::notes);
}

GW_DEFINE_TYPE(FuzzAsset) {
  t.base<engine::DataAsset>();
  t.field("name", &FuzzAsset::name);
  t.field("damage", &FuzzAsset::damage);
  t.field("reload", &FuzzAsset::reload);
  t.field("owned", &FuzzAsset::owned);
  t.field("mode", &FuzzAsset::mode);
  t.field("offset", &FuzzAsset::offset);
  t.field("turn", &FuzzAsset::turn);
  t.field("tint", &FuzzAsset::tint);
  t.field("mask", &FuzzAsset::mask);
  t.field("recoil", &FuzzAsset::recoil);
  t.field("prices", &FuzzAsset::prices);
  t.field("stats", &FuzzAsset::stats);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::TypeInfo& type = FuzzAsset::typeInfo();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzAsset asset;
  // The written JSON serves as the snapshot, so two states are compared as text.
  const std::string before = engine::writeAssetJson(type, &asset);
  const engine::Status status = engine::readAssetJson(type, &asset, text);
  const std::string after = engine::writeAssetJson(type, &asset);
  // Had the reader set damage to 5 and then failed on a later field, the text would differ from
  // the one with the default 10, and the trap would report it.
  if (!status.ok() && after != before) __builtin_trap();  // a refused file changed the asset
  if (status.ok()) {
    // What was read writes out and reads back to the same values.
    FuzzAsset copy;
    // The copy starts from the defaults and not from the asset, so a changed value that is lost in
    // writing or reading makes the texts differ.
    if (!engine::readAssetJson(type, &copy, after).ok() || engine::writeAssetJson(type, &copy) != after)
      __builtin_trap();
  }
  return 0;
}
