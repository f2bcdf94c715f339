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

// Saves the asset's fields to `file`. Errors are logged with the file name and returned.
Status saveAssetFile(const Asset& asset, const std::filesystem::path& file);

enum class AssetLoad { Loaded, Missing, Failed };
// Overwrites the asset's fields from `file` (see readAssetJson). A missing file is skipped; a damaged
// one is logged with the file name and leaves the asset as it was.
AssetLoad loadAssetFile(Asset& asset, const std::filesystem::path& file);

}  // namespace engine
