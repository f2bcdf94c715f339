#pragma once
// The game's content folder: project.json, scenes/, templates/ and the asset files (assets/,
// animation/ and any other folder). Files are read through the reflection registry; see
// content/README.md for the format. Templates and assets are loaded on first use and kept for the
// whole run (data assets in the DataAssets registry), so every scene shares them.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/project.h"

namespace engine {

class Asset;
class Scene;
class Template;

class ContentLibrary {
 public:
  // Reads project.json in `dir`; its problems are kept in projectErrors().
  explicit ContentLibrary(std::filesystem::path dir);
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  const std::filesystem::path& dir() const;
  const ProjectSettings& project() const;
  const std::vector<std::string>& projectErrors() const;
  bool hasScene(std::string_view name) const;

  // Builds a scene of the list outside the runtime: nothing of it runs until it is switched in. Null
  // when anything in it is wrong; every problem is added to `errors`, each naming the file, the object
  // path and the field and saying what was expected.
  std::unique_ptr<Scene> loadScene(std::string_view name, std::vector<std::string>& errors);
  // A template or an asset by name; null (and the problems in `errors`) when missing or broken.
  Template* findTemplate(std::string_view name, std::vector<std::string>& errors);
  Asset* findAsset(std::string_view name, std::vector<std::string>& errors);

  // Loads every scene of the list and every template and asset file; returns every problem found.
  std::vector<std::string> check();

  struct Impl;  // the loader's state, opaque to users

 private:
  std::unique_ptr<Impl> impl_;
};

// A rule of the game that a scene must keep beyond what its files can say (every door has its sounds,
// say). It adds its problems to `problems`, each starting with the scene's file ("scenes/Level3.json: ").
using SceneRule = std::function<void(const Scene& scene, std::vector<std::string>& problems)>;
// check() runs every rule added here on every scene that loads without errors.
void addSceneRule(SceneRule rule);

// The run's content: the folder opened by openContent, else $GW_CONTENT_DIR, else ./content. Opening
// it applies its project settings to the engine modules (input bindings...).
ContentLibrary& content();
ContentLibrary& openContent(std::filesystem::path dir);

// gravewatch --check-content: every problem of the content in `dir`, all at once.
std::vector<std::string> checkContent(const std::filesystem::path& dir);

}  // namespace engine
