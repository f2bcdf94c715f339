#pragma once
// The JSON text of a data asset: one object whose members are the asset's serialisable fields by
// name, in declaration order, with numbers, booleans and strings as JSON values.
#include <string>
#include <string_view>

#include "engine/persist/result.h"

namespace engine {

class Asset;
struct TypeInfo;

// `asset` points at an object of `type`.
std::string writeAssetJson(const TypeInfo& type, const void* asset);

// Overwrites the fields of `asset` from `json`: members that are present overwrite their fields,
// missing members leave them, unknown members are ignored. A member of the wrong type or text that
// is not a JSON object is an error, and then the asset is left exactly as it was.
Status readAssetJson(const TypeInfo& type, void* asset, std::string_view json);

// The same for an asset of a reflected type (its assetType()); an asset without one is an error.
Result<std::string> writeAssetJson(const Asset& asset);
Status readAssetJson(Asset& asset, std::string_view json);

}  // namespace engine
