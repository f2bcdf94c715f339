#include "engine/persist/pso.h"

#include <system_error>

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/persist/asset_json.h"
#include "engine/persist/files.h"
#include "engine/persist/nrbf.h"

namespace engine {

Result<std::string> readPsoFile(const std::filesystem::path& file) {
  Result<std::string> bytes = readFile(file, kMaxPsoBytes);
  if (!bytes) return Error{bytes.error()};
  Result<std::string> text = nrbf::readString(bytes.value());
  if (!text) return Error{file.string() + ": " + text.error()};
  return text;
}

Status writePsoFile(const std::filesystem::path& file, std::string_view text) {
  const size_t bad = nrbf::firstInvalidUtf8(text);
  if (bad != text.size()) return Error{file.string() + ": the text is not valid UTF-8 at byte " + std::to_string(bad)};
  const std::string bytes = nrbf::writeString(text);
  if (bytes.size() > kMaxPsoBytes)
    return Error{file.string() + ": the file would be " + std::to_string(bytes.size()) +
                 " bytes; data-asset files hold at most " + std::to_string(kMaxPsoBytes)};
  return writeFileAtomically(file, bytes);
}

Status saveAssetFile(const Asset& asset, const std::filesystem::path& file) {
  Result<std::string> json = writeAssetJson(asset);
  Status status = json ? writePsoFile(file, json.value()) : Status(Error{json.error()});
  if (!status) log::error("cannot save " + file.string() + ": " + status.error());
  return status;
}

AssetLoad loadAssetFile(Asset& asset, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return AssetLoad::Missing;
  Result<std::string> text = readPsoFile(file);
  if (!text) {
    log::error("cannot load " + asset.assetName() + ": " + text.error());
    return AssetLoad::Failed;
  }
  Status status = readAssetJson(asset, text.value());
  if (!status) {
    log::error("cannot load " + asset.assetName() + " from " + file.string() + ": " + status.error());
    return AssetLoad::Failed;
  }
  return AssetLoad::Loaded;
}

}  // namespace engine
