/*
 * Owns the data assets by name in a process-wide map and can put them back to the values they were
 * added with. add() stores the asset with a snapshot of its fields, and resetValues(), registered
 * with the statics reset, copies the snapshots back into the same objects. Pointers and references
 * handed out therefore survive a reset, but not clear().
 */
#include "engine/persist/data_asset.h"

#include <map>

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace engine {

GW_DEFINE_TYPE(DataAsset) {}

namespace {

struct Entry {
  std::unique_ptr<DataAsset> asset;
  void* initial = nullptr;  // a copy of the values it was added with

  Entry(std::unique_ptr<DataAsset> a) : asset(std::move(a)) {
    const TypeInfo& type = *asset->assetType();
    // A type without a create function gets no snapshot, and a reset leaves its asset alone.
    if (type.create) {
      initial = type.create();
      copyFields(type, initial, type.fromAsset(asset.get()), {});
    }
  }
  // Nulling the source's snapshot keeps it from being destroyed twice; the moved-from entry has no
  // asset left to ask for its type.
  Entry(Entry&& other) noexcept : asset(std::move(other.asset)), initial(std::exchange(other.initial, nullptr)) {}
  ~Entry() {
    if (initial) asset->assetType()->destroy(initial);
  }
};

std::map<std::string, Entry, std::less<>>& registry() {
  static std::map<std::string, Entry, std::less<>> assets;
  return assets;
}

}  // namespace

DataAsset& DataAssets::add(std::string name, std::unique_ptr<DataAsset> asset, const TypeInfo& type) {
  // A static initialiser runs once, so the reset is registered on the first add() only.
  static const bool resetRegistered = [] {
    statics::addReset(&DataAssets::resetValues);
    return true;
  }();
  (void)resetRegistered;
  auto& assets = registry();
  auto it = assets.find(name);
  if (it != assets.end()) {
    log::error("a data asset named " + name + " exists already; the new one is dropped");
    // The caller gets the asset that already holds the name, not the one it passed in.
    return *it->second.asset;
  }
  // Must come before the Entry is built, since its constructor reads the asset's type.
  asset->type_ = &type;
  asset->setAssetName(name);
  return *assets.emplace(std::move(name), Entry(std::move(asset))).first->second.asset;
}

DataAsset* DataAssets::find(std::string_view name) {
  auto& assets = registry();
  auto it = assets.find(name);
  return it == assets.end() ? nullptr : it->second.asset.get();
}

std::vector<DataAsset*> DataAssets::all() {
  std::vector<DataAsset*> out;
  for (auto& [name, entry] : registry()) out.push_back(entry.asset.get());
  return out;
}

void DataAssets::resetValues() {
  for (auto& [name, entry] : registry()) {
    const TypeInfo& type = *entry.asset->assetType();
    if (entry.initial) copyFields(type, type.fromAsset(entry.asset.get()), entry.initial, {});
  }
}

void DataAssets::clear() { registry().clear(); }

}  // namespace engine
