#pragma once
// Reads one file of scene data (a scene, a template or an asset) in two passes: objects and
// components first, then their fields, so that references may point at objects anywhere in the file.
// Every problem is added to the error list, naming the file, the object path and the field.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/internal/library_impl.h"
#include "engine/core/arg.h"
#include "engine/persist/field_json.h"

namespace engine {
struct PersistentCall;
}  // namespace engine

namespace engine::contentread {

class SceneReader : public fieldjson::Reader {
 public:
  // What references in the file may point at: the scene's roots, the template's objects, or nothing.
  enum class Space { Scene, Template, Asset };

  SceneReader(ContentLibrary::Impl& lib, std::string file, std::vector<std::string>& errors, Space space);

  // Templates copy each other at most this deep, and a file makes at most this many objects with
  // the copies of its templates: deeper or larger content would exhaust the stack or the memory.
  static constexpr int kMaxTemplateNesting = 16;
  static constexpr size_t kMaxObjects = 100000;

  bool failed() const { return errors_.size() > start_; }
  // The objects the file made, copies included, and the deepest nesting of the templates it copies.
  size_t objects() const { return objects_; }
  int copiedNesting() const { return copiedNesting_; }
  // The objects that references of the file start from (pass 2).
  void setRoots(std::vector<SceneObject*> roots);
  // Prefixed to the field paths of errors reported through error().
  void setContext(std::string context) { context_ = std::move(context); }

  void report(const std::string& at, const std::string& message);
  void error(const std::string& where, const std::string& message) override { report(context_ + where, message); }
  // Reports every key of `j` that `allowed` lacks; false when there was one.
  bool checkKeys(const json& j, const KeySet& allowed, const std::string& at, const char* what);

  // Pass 1: an object, its components and children, or a copy of a template with its overrides.
  std::unique_ptr<SceneObject> object(const json& j, const std::string& parentPath, int depth,
                                      const std::string& defaultName = "Object");
  // Pass 2: every component's fields, now that every object of the file exists.
  void resolveFields();

  bool reference(const TypeDesc& type, const json& value, void* field, const std::string& where) override;
  bool events(const TypeDesc& type, const json& value, void* field, const std::string& where) override;
  int layer(const std::string& name) const override { return lib_.project.layer(name); }

 private:
  struct Pending {
    Component* component;
    const json* fields;
    std::string context;
  };

  // Pass 1, the parts of an object.
  std::unique_ptr<SceneObject> copy(const std::string& name, const std::string& path);
  bool spend(size_t objects, const std::string& path);
  void setLooks(SceneObject& o, const json& j, const std::string& path);
  void transform(SceneObject& o, const json& j, const std::string& path);
  void component(SceneObject& o, const json& j, const std::string& path);
  // The "components" and "children" of `j`, added after those `o` already has.
  void addComponentsAndChildren(SceneObject& o, const json& j, const std::string& path, int depth);
  // An override may also add components and children to the object it names.
  void override(SceneObject& root, const json& j, const std::string& path, int depth);

  // Pass 2, references and the calls of event lists.
  SceneObject* find(const std::string& path, const std::string& where);
  bool assetReference(const TypeDesc& type, const json& value, void* field, const std::string& where);
  bool call(const json& j, const std::string& where, PersistentCall& out);
  bool constant(ArgKind kind, const json& v, const std::string& where, Arg& out);

  ContentLibrary::Impl& lib_;
  std::string file_;
  std::vector<std::string>& errors_;
  size_t start_;
  Space space_;
  std::vector<SceneObject*> roots_;
  std::unordered_map<std::string_view, SceneObject*> rootsByName_;
  std::vector<Pending> pending_;
  std::string context_;
  size_t objects_ = 0;
  bool tooMany_ = false;
  int copiedNesting_ = 0;
};

}  // namespace engine::contentread
