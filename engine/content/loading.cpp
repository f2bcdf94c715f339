// Scenes, templates and assets loaded by name: each template and asset is read once and kept for the
// whole run (data assets in the DataAssets registry).
#include <algorithm>

#include "engine/content/internal/scene_reader.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/persist/data_asset.h"

namespace engine {

using contentread::json;
using contentread::SceneReader;

namespace {
const contentread::KeySet kAssetKeys = {"type", "fields"};
}  // namespace

// Works in two passes: b.object makes the objects and their components, then resolveFields fills
// the component fields. The roots stay in a local list until both passes are over, so a failure
// destroys them and no Scene is made.
std::unique_ptr<Scene> ContentLibrary::Impl::buildScene(std::string_view name, std::vector<std::string>& errors) {
  auto file = sceneFiles.find(name);
  if (file == sceneFiles.end()) {
    errors.push_back("scenes/" + std::string(name) + ".json: no such file");
    return nullptr;
  }
  json j;
  if (!readJson(file->second, j, errors)) return nullptr;
  SceneReader b(*this, relative(file->second), errors, SceneReader::Space::Scene);
  if (!j.is_object()) {
    b.report("", "expected {\"objects\": [...]}, got " + fieldjson::describe(j));
    return nullptr;
  }
  // An unknown key is reported but does not stop the reading, so one load shows as many problems
  // as it can; b.failed() rejects the scene at the end.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects")
      b.report("", "unknown key " + fieldjson::quotedName(it.key()) + " (a scene has: objects)");
  const auto objects = j.find("objects");
  std::vector<std::unique_ptr<SceneObject>> roots;
  if (objects == j.end() || !objects->is_array()) {
    b.report("", "objects: expected the list of the scene's objects");
  } else {
    for (const json& o : *objects)
      if (auto root = b.object(o, "", 0)) roots.push_back(std::move(root));
  }
  // The reader only needs to look at the roots, so it gets plain pointers while the local list
  // keeps ownership.
  std::vector<SceneObject*> raw;
  for (auto& r : roots) raw.push_back(r.get());
  b.setRoots(raw);
  b.resolveFields();
  if (b.failed()) return nullptr;
  auto scene = std::make_unique<Scene>(std::string(name));
  // Moving the owners leaves the objects at their addresses, so pointers taken while the fields
  // were read remain valid.
  for (auto& r : roots) scene->adopt(std::move(r));
  return scene;
}

// Good and broken results are both cached: a second request for a broken template returns null
// without reading the file or reporting its errors again.
Template* ContentLibrary::Impl::findTemplate(std::string_view name, std::vector<std::string>& errors, bool& missing) {
  missing = false;
  if (auto it = templates.find(name); it != templates.end())
    return it->second.broken ? nullptr : it->second.value.get();
  auto file = templateFiles.find(name);
  if (file == templateFiles.end()) {
    missing = true;
    return nullptr;
  }
  const std::string key(name);
  // loadingTemplates is the stack of templates being read. If A copies B and B copies A, reading A
  // pushes A, reading B pushes B, and the request for A is found on the stack and refused. The
  // cache above cannot catch this, because an entry is stored only once its reading is over.
  if (std::find(loadingTemplates.begin(), loadingTemplates.end(), name) != loadingTemplates.end()) {
    errors.push_back(relative(file->second) + ": the template contains a copy of itself");
    return nullptr;
  }
  json j;
  TemplateEntry entry;
  // Starts as broken, so an unreadable file or a null root is cached as a failure; only a reading
  // without errors clears it.
  entry.broken = true;
  if (readJson(file->second, j, errors)) {
    // Pushed before b.object, which comes back into findTemplate for each template copied inside
    // this one.
    loadingTemplates.push_back(key);
    SceneReader b(*this, relative(file->second), errors, SceneReader::Space::Template);
    // The key is the default name, so a root without a "name" is called after its template.
    auto root = b.object(j, "", 0, key);
    if (root) {
      b.setRoots({root.get()});
      b.resolveFields();
      entry.broken = b.failed();
      entry.value = std::make_unique<Template>(std::move(root));
      entry.value->setAssetName(key);
      // copy() charges these two figures for each copy. A template without copies has nesting 1;
      // one that copies it has 1 + 1 = 2.
      entry.objects = b.objects();
      entry.nesting = 1 + b.copiedNesting();
    }
    loadingTemplates.pop_back();
  }
  auto& stored = templates[key] = std::move(entry);
  return stored.broken ? nullptr : stored.value.get();
}

// Looks in this library's cache, then in the DataAssets registry, and only then reads the file.
// Failures are cached as broken, so their messages appear once.
Asset* ContentLibrary::Impl::findAsset(std::string_view name, std::vector<std::string>& errors, bool& missing) {
  missing = false;
  if (auto it = assets.find(name); it != assets.end()) return it->second.broken ? nullptr : it->second.value;
  if (DataAsset* shared = DataAssets::find(name)) return shared;  // already loaded this run
  auto file = assetFiles.find(name);
  if (file == assetFiles.end()) {
    missing = true;
    return nullptr;
  }
  const std::string key(name);
  const std::string rel = relative(file->second);
  json j;
  if (!readJson(file->second, j, errors)) {
    assets[key].broken = true;
    return nullptr;
  }
  SceneReader b(*this, rel, errors, SceneReader::Space::Asset);
  const auto type = j.is_object() ? j.find("type") : j.end();
  if (type == j.end() || !type->is_string()) {
    b.report("", "expected {\"type\": asset type, \"fields\": {...}}");
    assets[key].broken = true;
    return nullptr;
  }
  b.checkKeys(j, kAssetKeys, "", "an asset");
  const std::string typeName = type->get<std::string>();
  const TypeInfo* info = types::find(typeName);
  if (!info || !info->isAsset || !info->create || !info->toAsset) {
    b.report("", info ? typeName + " is not an asset type" : "unknown asset type " + fieldjson::quotedName(typeName));
    assets[key].broken = true;
    return nullptr;
  }
  // create gives an untyped pointer, which readFields needs later; toAsset gives the Asset view of
  // the same object, and owned holds it from here on, so an early exit frees it.
  void* object = info->create();
  std::unique_ptr<Asset> owned(info->toAsset(object));
  owned->setAssetName(key);
  owned->setContentFolder(dir.string());
  assets[key].value = owned.get();  // known before its fields are read, so assets may refer to each other
  if (auto fields = j.find("fields"); fields != j.end()) {
    b.setContext(typeName + ".");
    fieldjson::readFields(*info, *fields, object, b, "");
  }
  Asset* result = owned.get();
  const bool broken = b.failed();
  assets[key].broken = broken;
  auto* data = dynamic_cast<DataAsset*>(result);
  // A good data asset changes owner: owned lets go before the registry takes the pointer, so there
  // are never two owners. Its cache entry is then erased, and later lookups are answered by
  // DataAssets::find.
  if (data && !broken) {
    owned.release();
    DataAssets::add(key, std::unique_ptr<DataAsset>(data), *info);
    assets.erase(key);  // the registry answers for it from now on
  } else {
    // Broken assets are kept alive too, because another asset may have taken a pointer to this one
    // while its fields were being read.
    ownedAssets.push_back(std::move(owned));
  }
  return broken ? nullptr : result;
}

}  // namespace engine
