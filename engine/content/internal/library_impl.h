#pragma once
// The content library's state, shared by its readers: the folder's files by name, the project
// settings, and the templates and assets loaded so far.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/library.h"

namespace engine {

namespace contentread {

using json = nlohmann::json;
using KeySet = std::set<std::string, std::less<>>;

// "a, b, c": the keys a part of a file may have, for messages.
std::string listOf(const KeySet& names);

}  // namespace contentread

struct ContentLibrary::Impl {
  std::filesystem::path dir;
  ProjectSettings project;
  std::vector<std::string> projectErrors;
  std::map<std::string, std::filesystem::path, std::less<>> sceneFiles, templateFiles, assetFiles;

  struct TemplateEntry {
    std::unique_ptr<Template> value;
    bool broken = false;
    size_t objects = 0;  // in one copy
    int nesting = 1;     // 1, or 1 + the deepest nesting of the templates it copies
  };
  std::map<std::string, TemplateEntry, std::less<>> templates;
  std::vector<std::string> loadingTemplates;  // the templates being read, each copying the next

  struct AssetEntry {
    Asset* value = nullptr;
    bool broken = false;
  };
  std::map<std::string, AssetEntry, std::less<>> assets;
  std::vector<std::unique_ptr<Asset>> ownedAssets;  // all but the data assets, which DataAssets keeps

  std::string relative(const std::filesystem::path& file) const;
  // Reads and parses a JSON file; on failure adds the problem and returns false.
  bool readJson(const std::filesystem::path& file, contentread::json& out, std::vector<std::string>& errors) const;

  void index();
  void readProject();
  std::unique_ptr<Scene> buildScene(std::string_view name, std::vector<std::string>& errors);
  Template* findTemplate(std::string_view name, std::vector<std::string>& errors, bool& missing);
  Asset* findAsset(std::string_view name, std::vector<std::string>& errors, bool& missing);
  // Adds a problem for each named texture (and each PNG of textures/) that is missing or damaged.
  void checkTextures(const std::set<std::string, std::less<>>& named, std::vector<std::string>& errors) const;
};

}  // namespace engine
