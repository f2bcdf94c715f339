#pragma once
// Data-asset files ("<persister>_<index>.pso" in the data folder): one MS-NRBF string stream whose
// string is the asset's JSON text.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/persist/result.h"

namespace engine {

class Asset;

// The largest data-asset file, read or written: 64 MiB.
inline constexpr size_t kMaxPsoBytes = size_t{64} << 20;

// The string held in a data-asset file (gravewatch --read-pso FILE); errors name the file. Only
// regular files are read (a pipe or a device is refused at once, never waited on).
Result<std::string> readPsoFile(const std::filesystem::path& file);
// Writes `text` (UTF-8) as a data-asset file, atomically (gravewatch --write-pso FILE); a text whose
// file would be larger than kMaxPsoBytes is refused before anything is written.
Status writePsoFile(const std::filesystem::path& file, std::string_view text);

// Saves the asset's fields to `file`, atomically; the error names the file.
Status writeAssetFile(const Asset& asset, const std::filesystem::path& file);
// The same, with the error also logged.
Status saveAssetFile(const Asset& asset, const std::filesystem::path& file);

enum class AssetLoad { Loaded, Missing, Failed };
// Overwrites the asset's fields from `file` (see readAssetJson). A missing file is skipped; a damaged
// one leaves the asset exactly as it was and puts the reason, naming the file, in `error`.
AssetLoad readAssetFile(Asset& asset, const std::filesystem::path& file, std::string& error);
// The same, with the reason for a damaged file logged.
AssetLoad loadAssetFile(Asset& asset, const std::filesystem::path& file);

}  // namespace engine
