#pragma once
// The player's files: the persistent data folder, whole-file reads and crash-safe writes.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/persist/result.h"

namespace engine {

// The folder that holds the preference store and the data-asset files: the one set by
// setDataFolder (the --data-dir option), else $XDG_DATA_HOME/gravewatch, else
// ~/.local/share/gravewatch. It is created on first use; when that fails the error is logged and
// the path is returned all the same (later writes then fail with their own errors).
const std::filesystem::path& dataFolder();
// An empty path goes back to the default.
void setDataFolder(std::filesystem::path folder);

// Reads a whole regular file (a pipe or a device is refused at once, never waited on). Files larger
// than `maxBytes` are refused rather than read.
Result<std::string> readFile(const std::filesystem::path& file, size_t maxBytes = size_t{64} << 20);

// Replaces `file` with `bytes` so that a crash at any moment leaves either the old or the new
// content: the bytes go to a temporary file of its own in the same folder ("<file>.tmp-<random>",
// never an existing file or a link), which is flushed to the disk and then renamed over the old file.
// Writers of the same file at the same time each succeed; the last rename wins.
Status writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Renames `from` to `to` unless `to` exists (then it fails and both stay as they are).
Status renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace engine
