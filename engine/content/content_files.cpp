// The content folder's files: every scene, template and asset file found by name, and read as JSON.
#include <system_error>
#include <utility>
#include <vector>

#include "engine/content/internal/library_impl.h"
#include "engine/persist/field_json.h"
#include "engine/persist/files.h"

namespace engine {

namespace fs = std::filesystem;
using contentread::json;

std::string contentread::listOf(const KeySet& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::string ContentLibrary::Impl::relative(const fs::path& file) const {
  return file.lexically_relative(dir).generic_string();
}

bool ContentLibrary::Impl::readJson(const fs::path& file, json& out, std::vector<std::string>& errors) const {
  Result<std::string> text = readFile(file);
  if (!text) {
    errors.push_back(relative(file) + ": " + text.error());
    return false;
  }
  if (std::string error = fieldjson::parse(text.value(), out); !error.empty()) {
    errors.push_back(relative(file) + ": not valid JSON: " + error);
    return false;
  }
  return true;
}

void ContentLibrary::Impl::index() {
  // Folder by folder, so that a folder that cannot be read is named and the others are still read.
  // Links to folders are not followed (a link to a parent would loop).
  std::vector<fs::path> folders{dir};
  while (!folders.empty()) {
    const fs::path folder = std::move(folders.back());
    folders.pop_back();
    const std::string shownFolder = folder == dir ? dir.string() : relative(folder);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; it != end; it.increment(ec)) {
      if (ec) break;
      const fs::path& file = it->path();
      if (it->is_directory(ec) && !it->is_symlink(ec)) {
        folders.push_back(file);
        continue;
      }
      if (!it->is_regular_file(ec) || file.extension() != ".json") continue;
      const fs::path rel = file.lexically_relative(dir);
      if (rel == "project.json") continue;
      const std::string top = rel.begin()->string();
      auto& files = top == "scenes" ? sceneFiles : top == "templates" ? templateFiles : assetFiles;
      const std::string name = file.stem().string();
      auto [at, added] = files.emplace(name, file);
      if (!added) {
        std::string first = relative(at->second), second = relative(file);
        if (second < first) std::swap(first, second);
        projectErrors.push_back(first + ": " + second + " has the same name " + fieldjson::quotedName(name));
      }
    }
    if (ec) projectErrors.push_back(shownFolder + ": cannot read the folder (" + ec.message() + ")");
  }
}

}  // namespace engine
