// A whole content folder, as --check-content reads it: project.json, scenes, templates that copy each
// other and assets in any folder. The input is the folder's files, each after a line naming it:
//   === project.json
//   {"scenes": ["S"]}
//   === templates/Zombie.json
//   {"components": [...]}
// Any folder is either sound or refused with errors; nothing crashes. The audio clips it holds are
// then used as a shot would use them (their samples made).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/persist/data_asset.h"
#include "game/game_types.h"

namespace {

namespace fs = std::filesystem;

struct File {
  std::string path;
  std::string_view text;
};

// A path inside the folder: letters, digits, "_-. /", no "..", at most 100 characters.
bool plainPath(std::string_view path) {
  if (path.empty() || path.size() > 100 || path.front() == '/' || path.find("..") != std::string_view::npos)
    return false;
  for (const char c : path) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.' || c == '/' || c == ' ';
    if (!ok) return false;
  }
  return true;
}

std::vector<File> files(std::string_view input) {
  constexpr std::string_view kMark = "=== ";
  std::vector<File> out;
  size_t at = input.starts_with(kMark) ? 0 : input.find("\n" + std::string(kMark));
  while (at != std::string_view::npos && out.size() < 24) {
    if (input[at] == '\n') ++at;
    const size_t nameEnd = input.find('\n', at);
    const std::string_view name = input.substr(
        at + kMark.size(), nameEnd == std::string_view::npos ? std::string_view::npos : nameEnd - at - kMark.size());
    const size_t textStart = nameEnd == std::string_view::npos ? input.size() : nameEnd + 1;
    at = input.find("\n" + std::string(kMark), textStart);
    const std::string_view text =
        input.substr(textStart, at == std::string_view::npos ? std::string_view::npos : at - textStart);
    if (plainPath(name)) out.push_back({std::string(name), text});
  }
  return out;
}

struct Folder {
  fs::path dir;
  Folder() {
    engine::log::setEcho(false);
    registerAllTypes();
    dir = fs::temp_directory_path() / ("gw-fuzz-content-" + std::to_string(getpid()));
  }
  ~Folder() { fs::remove_all(dir); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  fs::remove_all(folder.dir);
  fs::create_directories(folder.dir);
  const std::vector<File> input = files(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const File& f : input) {
    std::error_code ec;
    fs::create_directories((folder.dir / f.path).parent_path(), ec);
    std::ofstream(folder.dir / f.path, std::ios::binary)
        .write(f.text.data(), static_cast<std::streamsize>(f.text.size()));
  }
  {
    engine::ContentLibrary library(folder.dir);
    library.check();
    for (const File& f : input) {
      if (f.path.starts_with("scenes/") || f.path.starts_with("templates/")) continue;
      std::vector<std::string> errors;
      if (auto* clip = dynamic_cast<engine::AudioClip*>(library.findAsset(fs::path(f.path).stem().string(), errors)))
        clip->samples();
    }
  }
  engine::DataAssets::clear();
  return 0;
}
