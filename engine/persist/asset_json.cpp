/*
 * Converts reflected assets to and from JSON text by way of the field reader and writer. The
 * overloads taking an Asset look up its type, get the object pointer through fromAsset and hand
 * over to the overloads taking a TypeInfo.
 */
#include "engine/persist/asset_json.h"

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/type.h"
#include "engine/persist/field_json.h"

namespace engine {
namespace {

// Gathers the messages of a read into one string separated by "; ", so that the caller gets them
// in a single Error.
class CollectingReader : public fieldjson::Reader {
 public:
  void error(const std::string& where, const std::string& message) override {
    if (!errors.empty()) errors += "; ";
    errors += where.empty() ? message : where + ": " + message;
  }
  std::string errors;
};

}  // namespace

std::string writeAssetJson(const TypeInfo& type, const void* asset) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  fieldjson::writeFields(type, asset, out);
  // Compact output on one line; invalid UTF-8 in a string is replaced instead of making dump()
  // throw.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Status readAssetJson(const TypeInfo& type, void* asset, std::string_view text) {
  nlohmann::json value;
  if (std::string error = fieldjson::parse(text, value); !error.empty()) return Error{"not valid JSON: " + error};
  if (!value.is_object())
    return Error{"expected a JSON object of " + type.name + " fields, got " + fieldjson::describe(value)};
  CollectingReader reader;
  // Check everything first, so that a bad member changes nothing.
  if (!fieldjson::readFields(type, value, nullptr, reader, "")) return Error{reader.errors};
  if (!fieldjson::readFields(type, value, asset, reader, "")) return Error{reader.errors};
  return {};
}

Result<std::string> writeAssetJson(const Asset& asset) {
  const TypeInfo* type = asset.assetType();
  if (!type || !type->fromAsset) return Error{"the asset " + asset.assetName() + " has no reflected type"};
  // The cast only satisfies fromAsset; the writer takes the pointer as const.
  return writeAssetJson(*type, type->fromAsset(const_cast<Asset*>(&asset)));
}

Status readAssetJson(Asset& asset, std::string_view json) {
  const TypeInfo* type = asset.assetType();
  if (!type || !type->fromAsset) return Error{"the asset " + asset.assetName() + " has no reflected type"};
  return readAssetJson(*type, type->fromAsset(&asset), json);
}

}  // namespace engine
