// The content folder's files: every scene, template and asset file found by name, and read as JSON.
#include <algorithm>
#include <system_error>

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

void index();

void ContentLibrary::Impl::index() {
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, ec), end;
  if (ec) {
    projectErrors.push_back(dir.string() + ": " + ec.message());
    return;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path& file = it->path();
    if (!it->is_regular_file(ec) || file.extension() != ".json") continue;
    const fs::path rel = file.lexically_relative(dir);
    if (rel == "project.json") continue;
    const std::string top = rel.begin()->string();
    auto& files = top == "scenes" ? sceneFiles : top == "templates" ? templateFiles : assetFiles;
    const std::string name = file.stem().string();
    auto [at, added] = files.emplace(name, file);
    if (!added) {
      const auto [first, second] = std::minmax(relative(at->second), relative(file));
      projectErrors.push_back(first + ": " + second + " has the same name \"" + name + "\"");
    }
  }
}

}  // namespace engine
