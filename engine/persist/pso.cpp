/*
 * Moves an asset between memory and disk in layers: asset to JSON text, text to stream, stream to
 * file, and the reverse when loading. Each layer returns its failure as a value and adds context
 * to the message on the way up. saveAssetFile and loadAssetFile are the variants that also log.
 */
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
  // Stream errors know only byte offsets, so the path is added here; errors from readFile are
  // passed on as they are.
  if (!text) return Error{file.string() + ": " + text.error()};
  return text;
}

Status writePsoFile(const std::filesystem::path& file, std::string_view text) {
  // Checked before encoding, because writeString does not look at the text and readString would
  // later refuse the file.
  const size_t bad = nrbf::firstInvalidUtf8(text);
  if (bad != text.size()) return Error{file.string() + ": the text is not valid UTF-8 at byte " + std::to_string(bad)};
  const std::string bytes = nrbf::writeString(text);
  // The limit applies to the whole stream, as it does in readPsoFile, so a file written here is
  // never too large to read. Framing takes 27 bytes at this size, leaving 67108837 for the text.
  if (bytes.size() > kMaxPsoBytes)
    return Error{file.string() + ": the file would be " + std::to_string(bytes.size()) +
                 " bytes; data-asset files hold at most " + std::to_string(kMaxPsoBytes)};
  return writeFileAtomically(file, bytes);
}

Status writeAssetFile(const Asset& asset, const std::filesystem::path& file) {
  // The JSON is complete before the file is touched, so an asset that cannot be converted leaves
  // the previous file in place.
  Result<std::string> json = writeAssetJson(asset);
  if (!json) return Error{"cannot save " + file.string() + ": " + json.error()};
  Status status = writePsoFile(file, json.value());
  if (!status) return Error{"cannot save " + file.string() + ": " + status.error()};
  return {};
}

Status saveAssetFile(const Asset& asset, const std::filesystem::path& file) {
  Status status = writeAssetFile(asset, file);
  if (!status) log::error(status.error());
  return status;
}

AssetLoad readAssetFile(Asset& asset, const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // Returns with both the asset and error untouched, so callers must go by the result and not by
  // whether error is empty.
  if (!std::filesystem::exists(file, ec)) return AssetLoad::Missing;
  Result<std::string> text = readPsoFile(file);
  if (!text) {
    error = "cannot load " + asset.assetName() + ": " + text.error();
    return AssetLoad::Failed;
  }
  // The stream has been fully checked by now, so a damaged one never reaches the asset. For bad
  // JSON, leaving the asset unchanged is up to readAssetJson.
  Status status = readAssetJson(asset, text.value());
  if (!status) {
    error = "cannot load " + asset.assetName() + " from " + file.string() + ": " + status.error();
    return AssetLoad::Failed;
  }
  return AssetLoad::Loaded;
}

AssetLoad loadAssetFile(Asset& asset, const std::filesystem::path& file) {
  std::string error;
  const AssetLoad result = readAssetFile(asset, file, error);
  if (result == AssetLoad::Failed) log::error(error);
  return result;
}

}  // namespace engine
