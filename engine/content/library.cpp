/*
 * Serves the content folder by name: building a library reads project.json and indexes the files,
 * and later calls build scenes, templates and assets through Impl, adding problems as text to the
 * caller's list. One library for the whole run sits in a function-local static, which openContent
 * replaces and content() fills on first use. check() drives the same loaders over the indexed
 * files, then adds the scene rules and the decoding of models and textures.
 */
#include "engine/content/library.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/content/internal/library_impl.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/fx/material.h"
#include "engine/fx/model.h"
#include "engine/fx/model_data.h"
#include "engine/persist/field_json.h"
#include "engine/render/texture_image.h"

namespace engine {

namespace fs = std::filesystem;

// dir must be set first, since readProject builds the path of project.json from it.
ContentLibrary::ContentLibrary(fs::path dir) : impl_(std::make_unique<Impl>()) {
  impl_->dir = std::move(dir);
  impl_->readProject();
  impl_->index();
}

// Defined here, where Impl is a complete type; the unique_ptr could not destroy it from the
// header, which only declares it.
ContentLibrary::~ContentLibrary() = default;

const fs::path& ContentLibrary::dir() const { return impl_->dir; }
const ProjectSettings& ContentLibrary::project() const { return impl_->project; }
const std::vector<std::string>& ContentLibrary::projectErrors() const { return impl_->projectErrors; }

// Asks the project's list, not the disk: a scene file that is not listed cannot be loaded through
// loadScene, though check() still builds it.
bool ContentLibrary::hasScene(std::string_view name) const {
  const auto& scenes = impl_->project.scenes;
  return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

std::unique_ptr<Scene> ContentLibrary::loadScene(std::string_view name, std::vector<std::string>& errors) {
  if (!hasScene(name)) {
    errors.push_back("project.json: the scene list has no scene " + fieldjson::quotedName(name));
    return nullptr;
  }
  return impl_->buildScene(name, errors);
}

Template* ContentLibrary::findTemplate(std::string_view name, std::vector<std::string>& errors) {
  // Impl only flags an unknown name and leaves the wording to its caller; for a file that exists
  // but is broken it adds the messages itself, so nothing is added here.
  bool missing = false;
  Template* t = impl_->findTemplate(name, errors, missing);
  if (missing) errors.push_back("no template is named " + fieldjson::quotedName(name));
  return t;
}

Asset* ContentLibrary::findAsset(std::string_view name, std::vector<std::string>& errors) {
  bool missing = false;
  Asset* a = impl_->findAsset(name, errors, missing);
  if (missing) errors.push_back("no asset is named " + fieldjson::quotedName(name));
  return a;
}

namespace {
// The list is created on the first call, so rules can be added from static initialisers in other
// files whatever order those run in.
std::vector<SceneRule>& sceneRules() {
  static std::vector<SceneRule> rules;
  return rules;
}
}  // namespace

void addSceneRule(SceneRule rule) { sceneRules().push_back(std::move(rule)); }

std::vector<std::string> ContentLibrary::check() {
  std::vector<std::string> errors = impl_->projectErrors;
  for (const std::string& name : impl_->project.scenes)
    if (!impl_->sceneFiles.contains(name))
      errors.push_back("project.json: the scene list names " + fieldjson::quotedName(name) + " but scenes/" + name +
                       ".json does not exist");
  // Goes through the indexed files rather than the list, so unlisted scenes are built as well;
  // listed names without a file were reported above.
  for (const auto& [name, file] : impl_->sceneFiles) {
    if (auto scene = impl_->buildScene(name, errors)) {
      for (const SceneRule& rule : sceneRules()) rule(*scene, errors);
    }
  }
  bool missing = false;
  // A template that a scene has already loaded comes from the cache without repeating its
  // messages. The names come from the index, so missing needs no look.
  for (const auto& [name, file] : impl_->templateFiles) impl_->findTemplate(name, errors, missing);
  std::set<std::string, std::less<>> textures;
  for (const auto& [name, file] : impl_->assetFiles) {
    const Asset* asset = impl_->findAsset(name, errors, missing);
    if (!asset) continue;
    // Files an asset reads for itself (a sound's samples, a model's glTF file) are read only here and
    // when first used: nothing else reads them headless.
    if (std::string problem = asset->fileProblem(); !problem.empty())
      errors.push_back(impl_->relative(file) + ": " + problem);
    const auto* material = dynamic_cast<const Material*>(asset);
    // Collected in a set, so a texture shared by several materials is decoded once.
    if (material && !material->texture.empty()) textures.insert(material->texture);
    if (const auto* model = dynamic_cast<const Model*>(asset)) {
      // The loaded data is thrown away; only the error matters here.
      ModelData data;
      std::string error;
      if (!loadModel(*model, impl_->dir, data, error)) errors.push_back(impl_->relative(file) + ": " + error);
    }
  }
  impl_->checkTextures(textures, errors);
  return errors;
}

void ContentLibrary::Impl::checkTextures(const std::set<std::string, std::less<>>& named,
                                         std::vector<std::string>& errors) const {
  // Every texture a material names, and every picture in textures/, must decode.
  std::set<fs::path> files;
  for (const std::string& name : named) files.insert(texturePath(dir, name));
  std::error_code ec;
  // With the error_code overloads a missing textures folder sets ec and the loop never runs,
  // instead of throwing. Textures named by materials are still checked below.
  for (fs::directory_iterator it(dir / "textures", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".png") files.insert(it->path());
  }
  TextureImage image;
  std::string error;
  for (const fs::path& file : files) {
    if (!readTextureImage(file, image, error)) errors.push_back(relative(file) + ": " + error);
  }
}

namespace {
std::unique_ptr<ContentLibrary>& runContent() {
  static std::unique_ptr<ContentLibrary> library;
  return library;
}
}  // namespace

ContentLibrary& openContent(fs::path dir) {
  auto& library = runContent();
  // The new library is complete before the assignment destroys the old one; references taken from
  // an earlier openContent or content() end here.
  library = std::make_unique<ContentLibrary>(std::move(dir));
  for (const std::string& e : library->projectErrors()) log::error(e);
  // Applied even when project.json had problems: settings that could not be read keep their
  // starting values.
  physicsSettings() = library->project().physics;
  inputSettings() = library->project().input;
  navSettings() = library->project().navigation;
  return *library;
}

ContentLibrary& content() {
  if (!runContent()) {
    const char* dir = std::getenv("GW_CONTENT_DIR");
    // An unset and an empty variable both fall back to the folder "content", relative to the
    // working directory.
    openContent(dir && *dir ? dir : "content");
  }
  return *runContent();
}

// Uses a library of its own, so the run's library and engine settings stay as they are; sound data
// assets it loads still go into the shared DataAssets registry.
std::vector<std::string> checkContent(const fs::path& dir) { return ContentLibrary(dir).check(); }

}  // namespace engine
