#pragma once
// Data assets: named sets of values shared by every scene (gun descriptions, player settings...).
// There is one in-memory instance per asset name for the whole run; scenes refer to it by identity
// and change it in place, and scene switches leave its values alone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"

namespace engine {

// Base of the game's data-asset types: reflect the type with t.base<DataAsset>() and its fields.
class DataAsset : public Asset {
 public:
  GW_REFLECT(DataAsset);
  const TypeInfo* assetType() const override { return type_; }

 private:
  friend class DataAssets;
  const TypeInfo* type_ = nullptr;
};

// The registry of the run's data assets.
class DataAssets {
 public:
  // Takes `asset` (an object of `type`) under `name` and keeps its current values as the ones a
  // reset returns to. A name that is taken keeps its asset: the new one is dropped with an error.
  static DataAsset& add(std::string name, std::unique_ptr<DataAsset> asset, const TypeInfo& type);
  template <class T>
  static T& create(std::string name);

  static DataAsset* find(std::string_view name);
  // Every asset, by name.
  static std::vector<DataAsset*> all();
  template <class T>
  static T* find(std::string_view name) {
    return dynamic_cast<T*>(find(name));
  }

  // Puts every asset's reflected fields back to the values it was added with, as at the start of a
  // run (statics::resetAll does this too).
  static void resetValues();
  // Forgets every asset. Only for tests that build their own assets: references to them dangle.
  static void clear();
};

template <class T>
T& DataAssets::create(std::string name) {
  return static_cast<T&>(add(std::move(name), std::make_unique<T>(), T::typeInfo()));
}

}  // namespace engine
