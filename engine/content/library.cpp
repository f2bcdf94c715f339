#include "engine/content/library.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <unordered_map>

#include "engine/core/builder.h"
#include "engine/core/event_list.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/persist/data_asset.h"
#include "engine/persist/field_json.h"
#include "engine/persist/files.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr int kMaxDepth = 64;  // objects nested deeper than this are refused
const std::set<std::string, std::less<>> kObjectKeys = {"name",       "tag",      "layer",    "active",   "transform",
                                                        "components", "children", "template", "overrides"};
const std::set<std::string, std::less<>> kComponentKeys = {"type", "enabled", "fields"};
const std::set<std::string, std::less<>> kOverrideKeys = {"path",      "active",    "tag",   "layer",
                                                          "transform", "component", "fields"};
const std::set<std::string, std::less<>> kTransformKeys = {"position", "rotation", "scale"};
const std::set<std::string, std::less<>> kCallKeys = {"target", "component", "method", "arg", "pass"};
const std::set<std::string, std::less<>> kAssetKeys = {"type", "fields"};
const std::set<std::string, std::less<>> kProjectKeys = {
    "scenes", "tags", "layers", "ignoreCollisions", "gravity", "queriesHitTriggers", "input", "navigation", "settings"};

std::string listOf(const std::set<std::string, std::less<>>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// A reference path split at "/"; a segment "#3" is a child by index.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The index of a "#3" segment, or -1 for a name.
long indexSegment(std::string_view segment) {
  if (segment.size() < 2 || segment.front() != '#') return -1;
  long index = 0;
  for (char ch : segment.substr(1)) {
    if (ch < '0' || ch > '9' || index > 1000000) return -1;
    index = index * 10 + (ch - '0');
  }
  return index;
}

SceneObject* childNamed(const SceneObject& parent, std::string_view segment) {
  if (const long index = indexSegment(segment); index >= 0) return parent.child(static_cast<size_t>(index));
  for (const auto& c : parent.children())
    if (c->name() == segment) return c.get();
  return nullptr;
}

// Follows `path` down from `start` (the object itself for "" or ".").
SceneObject* descend(SceneObject* start, std::string_view path) {
  if (path.empty() || path == ".") return start;
  for (std::string_view seg : segments(path)) {
    if (!start) return nullptr;
    start = childNamed(*start, seg);
  }
  return start;
}

// The first component of `o` whose type is `typeName` or derives from it.
Component* componentOfType(const SceneObject& o, std::string_view typeName) {
  const TypeInfo* wanted = types::find(typeName);
  if (!wanted) return nullptr;
  for (const auto& c : o.components())
    if (c->type() && c->type()->derivesFrom(*wanted)) return c.get();
  return nullptr;
}

std::string componentNames(const SceneObject& o) {
  std::string out;
  for (const auto& c : o.components()) out += (out.empty() ? "" : ", ") + (c->type() ? c->type()->name : "?");
  return out.empty() ? "it has none" : "it has " + out;
}

}  // namespace

struct ContentLibrary::Impl {
  fs::path dir;
  ProjectSettings project;
  std::vector<std::string> projectErrors;
  std::map<std::string, fs::path, std::less<>> sceneFiles, templateFiles, assetFiles;

  struct TemplateEntry {
    std::unique_ptr<Template> value;
    bool broken = false;
  };
  std::map<std::string, TemplateEntry, std::less<>> templates;
  std::set<std::string, std::less<>> loadingTemplates;

  struct AssetEntry {
    Asset* value = nullptr;
    bool broken = false;
  };
  std::map<std::string, AssetEntry, std::less<>> assets;
  std::vector<std::unique_ptr<Asset>> ownedAssets;  // all but the data assets, which DataAssets keeps

  std::string relative(const fs::path& file) const { return file.lexically_relative(dir).generic_string(); }

  // Reads and parses a JSON file; on failure adds the problem and returns false.
  bool readJson(const fs::path& file, json& out, std::vector<std::string>& errors) const {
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
  void readProject();
  std::unique_ptr<Scene> buildScene(std::string_view name, std::vector<std::string>& errors);
  Template* findTemplate(std::string_view name, std::vector<std::string>& errors, bool& missing);
  Asset* findAsset(std::string_view name, std::vector<std::string>& errors, bool& missing);
};

namespace {

// Reads one file (a scene, a template or an asset) in two passes: objects and components first, then
// their fields, so that references may point at objects anywhere in the file.
class Builder : public fieldjson::Reader {
 public:
  enum class Space { Scene, Template, Asset };

  Builder(ContentLibrary::Impl& lib, std::string file, std::vector<std::string>& errors, Space space)
      : lib_(lib), file_(std::move(file)), errors_(errors), start_(errors.size()), space_(space) {
    strictMembers = true;
  }

  bool failed() const { return errors_.size() > start_; }
  void setRoots(std::vector<SceneObject*> roots) {
    roots_ = std::move(roots);
    rootsByName_.clear();
    for (SceneObject* r : roots_) rootsByName_.emplace(r->name(), r);  // the first of a name wins
  }
  void setContext(std::string context) { context_ = std::move(context); }

  void report(const std::string& at, const std::string& message) {
    errors_.push_back(file_ + ": " + (at.empty() ? "" : at + ": ") + message);
  }
  void error(const std::string& where, const std::string& message) override { report(context_ + where, message); }

  bool checkKeys(const json& j, const std::set<std::string, std::less<>>& allowed, const std::string& at,
                 const char* what) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!allowed.contains(it.key())) {
        report(at, "unknown key \"" + it.key() + "\" (" + what + " has: " + listOf(allowed) + ")");
        ok = false;
      }
    }
    return ok;
  }

  // Pass 1: an object, its components and children, or a copy of a template with its overrides.
  std::unique_ptr<SceneObject> object(const json& j, const std::string& parentPath, int depth,
                                      const std::string& defaultName = "Object") {
    const std::string here = parentPath.empty() ? "objects" : parentPath;
    if (!j.is_object()) {
      report(here, "expected an object, got " + fieldjson::describe(j));
      return nullptr;
    }
    if (depth > kMaxDepth) {
      report(here, "objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
      return nullptr;
    }
    // A copy of a template is named after it unless the file names it.
    auto tpl = j.find("template");
    std::string name = tpl != j.end() && tpl->is_string() ? tpl->get<std::string>() : defaultName;
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string()) {
        name = it->get<std::string>();
      } else {
        report(here, "name: expected a string, got " + fieldjson::describe(*it));
      }
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    checkKeys(j, kObjectKeys, path, "an object");

    std::unique_ptr<SceneObject> o;
    if (tpl != j.end()) {
      if (!tpl->is_string()) {
        report(path, "template: expected a template name, got " + fieldjson::describe(*tpl));
      } else {
        bool missing = false;
        Template* t = lib_.findTemplate(tpl->get<std::string>(), errors_, missing);
        if (t) {
          o = t->root().cloneDetached();
          o->setName(name);
        } else {
          report(path, missing ? "no template is named \"" + tpl->get<std::string>() + "\""
                               : "the template \"" + tpl->get<std::string>() + "\" has errors");
        }
      }
      if (!o) return nullptr;
    } else {
      o = SceneObject::createDetached(name);
      if (j.contains("overrides")) report(path, "overrides: only a copy of a template has overrides");
    }

    setLooks(*o, j, path);
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) {
        report(path, "components: expected a list of components, got " + fieldjson::describe(*it));
      } else {
        for (const json& c : *it) component(*o, c, path);
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        report(path, "children: expected a list of objects, got " + fieldjson::describe(*it));
      } else {
        for (const json& c : *it)
          if (auto child = object(c, path, depth + 1)) o->adoptChild(std::move(child));
      }
    }
    if (auto it = j.find("overrides"); it != j.end() && tpl != j.end()) {
      if (!it->is_array()) {
        report(path, "overrides: expected a list of overrides, got " + fieldjson::describe(*it));
      } else {
        for (const json& ov : *it) override(*o, ov, path);
      }
    }
    return o;
  }

  // Pass 2: every component's fields, now that every object of the file exists.
  void resolveFields() {
    for (const Pending& p : pending_) {
      context_ = p.context;
      const TypeInfo& type = *p.component->type();
      fieldjson::readFields(type, *p.fields, type.fromComponent(p.component), *this, "");
    }
    pending_.clear();
  }

  bool reference(const TypeDesc& type, const json& value, void* field, const std::string& where) override {
    if (value.is_null()) {  // no target
      if (field && type.assignObject) type.assignObject(field, nullptr);
      if (field && type.assignComponent) type.assignComponent(field, nullptr);
      if (field && type.assignAsset) type.assignAsset(field, nullptr);
      return true;
    }
    if (type.kind == Kind::AssetRef) return assetReference(type, value, field, where);
    std::string path;
    std::string componentType;
    if (value.is_string()) {
      path = value.get<std::string>();
    } else if (type.kind == Kind::ComponentRef && value.is_object() && value.size() == 2 && value.contains("object") &&
               value["object"].is_string() && value.contains("type") && value["type"].is_string()) {
      path = value["object"].get<std::string>();
      componentType = value["type"].get<std::string>();
    } else {
      const char* expected = type.kind == Kind::ComponentRef
                                 ? "an object path, or {\"object\": path, \"type\": component type}"
                                 : "an object path";
      error(where, std::string("expected ") + expected + ", got " + fieldjson::describe(value));
      return false;
    }
    SceneObject* target = find(path, where);
    if (!target) return false;
    if (type.kind != Kind::ComponentRef) {
      if (field) type.assignObject(field, target);
      return true;
    }
    for (const auto& c : target->components()) {
      if (!componentType.empty() && !(c->type() && c->type()->name == componentType)) continue;
      if (!field || type.assignComponent(field, c.get())) return true;
    }
    error(where, "\"" + path + "\" has no " + (componentType.empty() ? std::string(type.targetName) : componentType) +
                     " component (" + componentNames(*target) + ")");
    return false;
  }

  bool events(const TypeDesc& type, const json& value, void* field, const std::string& where) override {
    if (!value.is_array()) {
      error(where, "expected a list of calls, got " + fieldjson::describe(value));
      return false;
    }
    std::vector<PersistentCall> calls;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
      PersistentCall call;
      if (this->call(value[i], fieldjson::join(where, std::to_string(i)), call)) {
        calls.push_back(std::move(call));
      } else {
        ok = false;
      }
    }
    if (ok && field) type.events(field)->calls = std::move(calls);
    return ok;
  }

  int layer(const std::string& name) const override { return lib_.project.layer(name); }

 private:
  struct Pending {
    Component* component;
    const json* fields;
    std::string context;
  };

  SceneObject* find(const std::string& path, const std::string& where) {
    SceneObject* o = nullptr;
    switch (space_) {
      case Space::Scene: {
        const auto segs = segments(path);
        if (const long index = indexSegment(segs.front()); index >= 0) {
          o = static_cast<size_t>(index) < roots_.size() ? roots_[static_cast<size_t>(index)] : nullptr;
        } else if (auto it = rootsByName_.find(segs.front()); it != rootsByName_.end()) {
          o = it->second;
        }
        for (size_t i = 1; o && i < segs.size(); ++i) o = childNamed(*o, segs[i]);
        break;
      }
      case Space::Template:
        o = descend(roots_.empty() ? nullptr : roots_.front(), path);
        break;
      case Space::Asset:
        error(where, "an asset cannot refer to objects of a scene");
        return nullptr;
    }
    if (!o) error(where, "no object at \"" + path + "\"");
    return o;
  }

  bool assetReference(const TypeDesc& type, const json& value, void* field, const std::string& where) {
    if (!value.is_string()) {
      error(where, std::string("expected the name of a ") + type.targetName + ", got " + fieldjson::describe(value));
      return false;
    }
    const std::string name = value.get<std::string>();
    const bool wantsTemplate = std::string_view(type.targetName) == Template::kTypeName;
    bool missing = false;
    Asset* a = nullptr;
    if (wantsTemplate) {
      a = lib_.findTemplate(name, errors_, missing);
    } else {
      a = lib_.findAsset(name, errors_, missing);
    }
    if (!a) {
      error(where, missing ? std::string("no ") + (wantsTemplate ? "template" : "asset") + " is named \"" + name + "\""
                           : "\"" + name + "\" has errors");
      return false;
    }
    if (field && !type.assignAsset(field, a)) {
      const TypeInfo* actual = a->assetType();
      error(where, std::string("expected a ") + type.targetName + ", but \"" + name + "\" is a " +
                       (actual ? actual->name : "different kind of asset"));
      return false;
    }
    return true;
  }

  bool call(const json& j, const std::string& where, PersistentCall& out) {
    if (!j.is_object()) {
      error(where, "expected a call {\"target\", \"component\", \"method\", \"arg\"}, got " + fieldjson::describe(j));
      return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!kCallKeys.contains(it.key())) {
        error(fieldjson::join(where, it.key()), "unknown key of a call (a call has: " + listOf(kCallKeys) + ")");
        ok = false;
      }
    }
    const auto target = j.find("target");
    const auto method = j.find("method");
    if (target == j.end() || !target->is_string() || method == j.end() || !method->is_string()) {
      error(where, "a call needs a \"target\" object path and a \"method\" name");
      return false;
    }
    SceneObject* o = find(target->get<std::string>(), fieldjson::join(where, "target"));
    if (!o) return false;
    out.method = method->get<std::string>();
    ArgKind argKind = ArgKind::Bool;  // SetActive, the one method of objects
    if (auto c = j.find("component"); c != j.end()) {
      if (!c->is_string()) {
        error(fieldjson::join(where, "component"), "expected a component type name, got " + fieldjson::describe(*c));
        return false;
      }
      Component* comp = componentOfType(*o, c->get<std::string>());
      if (!comp) {
        error(fieldjson::join(where, "component"), "\"" + target->get<std::string>() + "\" has no " +
                                                       c->get<std::string>() + " component (" + componentNames(*o) +
                                                       ")");
        return false;
      }
      const MethodInfo* m = comp->type()->method(out.method);
      if (!m) {
        std::string names;
        for (const MethodInfo& mi : comp->type()->methods) names += (names.empty() ? "" : ", ") + mi.name;
        error(fieldjson::join(where, "method"), comp->type()->name + " has no method \"" + out.method + "\" (" +
                                                    (names.empty() ? "it has none" : "its methods: " + names) + ")");
        return false;
      }
      argKind = m->arg;
      out.component = comp;
    } else if (out.method != "SetActive") {
      error(fieldjson::join(where, "method"),
            "objects have only the method SetActive; name a component to call \"" + out.method + "\"");
      return false;
    } else {
      out.object = o;
    }
    if (auto p = j.find("pass"); p != j.end()) {
      if (!p->is_boolean()) {
        error(fieldjson::join(where, "pass"), "expected true or false, got " + fieldjson::describe(*p));
        return false;
      }
      out.passThrough = p->get<bool>();
    }
    const auto arg = j.find("arg");
    if (argKind == ArgKind::None || out.passThrough) {
      if (arg != j.end()) {
        error(fieldjson::join(where, "arg"), out.passThrough
                                                 ? "a call that passes the event's argument takes no constant"
                                                 : "\"" + out.method + "\" takes no argument");
        return false;
      }
      return ok;
    }
    if (arg == j.end()) {
      error(where, "\"" + out.method + "\" takes an argument: add \"arg\"");
      return false;
    }
    return constant(argKind, *arg, fieldjson::join(where, "arg"), out.constant) && ok;
  }

  bool constant(ArgKind kind, const json& v, const std::string& where, Arg& out) {
    switch (kind) {
      case ArgKind::Int: {
        int x = 0;
        if (!fieldjson::readValue(typeDescOf<int>(), v, &x, *this, where)) return false;
        out = Arg(x);
        return true;
      }
      case ArgKind::Float: {
        float x = 0;
        if (!fieldjson::readValue(typeDescOf<float>(), v, &x, *this, where)) return false;
        out = Arg(x);
        return true;
      }
      case ArgKind::Bool: {
        bool x = false;
        if (!fieldjson::readValue(typeDescOf<bool>(), v, &x, *this, where)) return false;
        out = Arg(x);
        return true;
      }
      case ArgKind::String: {
        std::string x;
        if (!fieldjson::readValue(typeDescOf<std::string>(), v, &x, *this, where)) return false;
        out = Arg(std::move(x));
        return true;
      }
      case ArgKind::Object: {
        if (!v.is_string()) {
          error(where, "expected an object path, got " + fieldjson::describe(v));
          return false;
        }
        SceneObject* o = find(v.get<std::string>(), where);
        out = Arg(o);
        return o != nullptr;
      }
      case ArgKind::None:
        break;
    }
    return true;
  }

  void setLooks(SceneObject& o, const json& j, const std::string& path) {
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string()) {
        report(path, "tag: expected a tag name, got " + fieldjson::describe(*it));
      } else if (!lib_.project.hasTag(it->get<std::string>())) {
        report(path, "tag: project.json has no tag \"" + it->get<std::string>() + "\"");
      } else {
        o.setTag(it->get<std::string>());
      }
    }
    if (auto it = j.find("layer"); it != j.end()) {
      int layer = -1;
      if (it->is_string()) layer = lib_.project.layer(it->get<std::string>());
      if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 32)
        layer = static_cast<int>(it->get<int64_t>());
      if (layer < 0) {
        report(path, "layer: expected a layer name of project.json or a number from 0 to 31, got " +
                         fieldjson::describe(*it));
      } else {
        o.setLayer(layer);
      }
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) {
        report(path, "active: expected true or false, got " + fieldjson::describe(*it));
      } else {
        o.setActiveSelfDetached(it->get<bool>());
      }
    }
    if (auto it = j.find("transform"); it != j.end()) transform(o, *it, path);
  }

  void transform(SceneObject& o, const json& j, const std::string& path) {
    if (!j.is_object()) {
      report(path, "transform: expected {\"position\", \"rotation\", \"scale\"}, got " + fieldjson::describe(j));
      return;
    }
    checkKeys(j, kTransformKeys, path + ": transform", "a transform");
    context_ = path + ": ";
    const TypeDesc& vec3 = typeDescOf<Vec3>();
    Transform& t = o.transform();
    Vec3 v;
    if (auto it = j.find("position"); it != j.end()) {
      v = t.localPosition();
      if (fieldjson::readValue(vec3, *it, &v, *this, "transform.position")) t.setLocalPosition(v);
    }
    if (auto it = j.find("rotation"); it != j.end()) {  // Euler angles in degrees
      v = t.localEulerAngles();
      if (fieldjson::readValue(vec3, *it, &v, *this, "transform.rotation")) t.setLocalEulerAngles(v);
    }
    if (auto it = j.find("scale"); it != j.end()) {
      v = t.localScale();
      if (fieldjson::readValue(vec3, *it, &v, *this, "transform.scale")) t.setLocalScale(v);
    }
  }

  void component(SceneObject& o, const json& j, const std::string& path) {
    if (!j.is_object()) {
      report(path, "components: expected {\"type\", \"enabled\", \"fields\"}, got " + fieldjson::describe(j));
      return;
    }
    const auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
      report(path, "a component needs a \"type\" name");
      return;
    }
    const std::string typeName = type->get<std::string>();
    checkKeys(j, kComponentKeys, path + ": " + typeName, "a component");
    const TypeInfo* info = types::find(typeName);
    if (!info || !info->isComponent) {
      report(path, (info ? typeName + " is not a component type" : "unknown component type \"" + typeName + "\""));
      return;
    }
    if (!info->addTo) {
      report(path, typeName + " is abstract: name one of its concrete types");
      return;
    }
    Component* c = info->addTo(o);
    if (auto it = j.find("enabled"); it != j.end()) {
      if (it->is_boolean()) {
        c->setEnabled(it->get<bool>());
      } else {
        report(path + ": " + typeName, "enabled: expected true or false, got " + fieldjson::describe(*it));
      }
    }
    if (auto it = j.find("fields"); it != j.end()) pending_.push_back({c, &*it, path + ": " + typeName + "."});
  }

  void override(SceneObject& root, const json& j, const std::string& path) {
    if (!j.is_object()) {
      report(path, "overrides: expected {\"path\", \"component\", \"fields\"...}, got " + fieldjson::describe(j));
      return;
    }
    checkKeys(j, kOverrideKeys, path + ": overrides", "an override");
    std::string inner;
    if (auto it = j.find("path"); it != j.end()) {
      if (!it->is_string()) {
        report(path, "overrides: path: expected a path inside the template, got " + fieldjson::describe(*it));
        return;
      }
      inner = it->get<std::string>();
    }
    SceneObject* target = descend(&root, inner);
    const std::string targetPath = inner.empty() || inner == "." ? path : path + "/" + inner;
    if (!target) {
      report(path, "overrides: the template has no object at \"" + inner + "\"");
      return;
    }
    setLooks(*target, j, targetPath);
    const auto comp = j.find("component");
    const auto fields = j.find("fields");
    if (comp == j.end()) {
      if (fields != j.end()) report(targetPath, "overrides: fields need the \"component\" they belong to");
      return;
    }
    if (!comp->is_string()) {
      report(targetPath, "overrides: component: expected a component type name, got " + fieldjson::describe(*comp));
      return;
    }
    Component* c = componentOfType(*target, comp->get<std::string>());
    if (!c) {
      report(targetPath,
             "overrides: no " + comp->get<std::string>() + " component to override (" + componentNames(*target) + ")");
      return;
    }
    if (fields != j.end()) pending_.push_back({c, &*fields, targetPath + ": " + c->type()->name + "."});
  }

  ContentLibrary::Impl& lib_;
  std::string file_;
  std::vector<std::string>& errors_;
  size_t start_;
  Space space_;
  std::vector<SceneObject*> roots_;
  std::unordered_map<std::string_view, SceneObject*> rootsByName_;
  std::vector<Pending> pending_;
  std::string context_;
};

// Reads project.json's members that hold reflected values.
class ProjectReader : public fieldjson::Reader {
 public:
  explicit ProjectReader(std::vector<std::string>& errors) : errors_(errors) { strictMembers = true; }
  void error(const std::string& where, const std::string& message) override {
    errors_.push_back("project.json: " + where + ": " + message);
  }

 private:
  std::vector<std::string>& errors_;
};

void readNavigation(const json& j, NavSettings& nav, fieldjson::Reader& reader) {
  if (!j.is_object()) {
    reader.error("navigation", "expected an object of navigation settings, got " + fieldjson::describe(j));
    return;
  }
  static const std::map<std::string, float NavSettings::*, std::less<>> floats = {
      {"agentRadius", &NavSettings::agentRadius},
      {"agentHeight", &NavSettings::agentHeight},
      {"agentClimb", &NavSettings::agentClimb},
      {"agentMaxSlope", &NavSettings::agentMaxSlope},
      {"cellSize", &NavSettings::cellSize},
      {"cellHeight", &NavSettings::cellHeight},
      {"maxAgentRadius", &NavSettings::maxAgentRadius}};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string where = "navigation." + it.key();
    if (auto f = floats.find(it.key()); f != floats.end()) {
      fieldjson::readValue(typeDescOf<float>(), *it, &(nav.*(f->second)), reader, where);
    } else if (it.key() == "queryExtents") {
      fieldjson::readValue(typeDescOf<Vec3>(), *it, &nav.queryExtents, reader, where);
    } else if (it.key() == "maxAgents") {
      fieldjson::readValue(typeDescOf<int>(), *it, &nav.maxAgents, reader, where);
    } else {
      reader.error(where,
                   "unknown navigation setting (they are: agentRadius, agentHeight, agentClimb, "
                   "agentMaxSlope, cellSize, cellHeight, queryExtents, maxAgents, maxAgentRadius)");
    }
  }
}

}  // namespace

// ---- project.json ---------------------------------------------------------------------------------

int ProjectSettings::layer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (physics.layerNames[static_cast<size_t>(i)] == name) return i;
  return -1;
}

bool ProjectSettings::hasTag(std::string_view tag) const {
  return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void ContentLibrary::Impl::readProject() {
  json j;
  std::vector<std::string>& errors = projectErrors;
  if (!readJson(dir / "project.json", j, errors)) return;
  if (!j.is_object()) {
    errors.push_back("project.json: expected an object, got " + fieldjson::describe(j));
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kProjectKeys.contains(it.key()))
      errors.push_back("project.json: unknown key \"" + it.key() + "\" (it has: " + listOf(kProjectKeys) + ")");

  auto names = [&](const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) {
      errors.push_back(std::string("project.json: ") + key + ": expected a list of names, got " +
                       fieldjson::describe(*it));
      return;
    }
    for (const json& n : *it) {
      if (!n.is_string() || n.get<std::string>().empty()) {
        errors.push_back(std::string("project.json: ") + key + ": expected a name, got " + fieldjson::describe(n));
      } else if (std::find(out.begin(), out.end(), n.get<std::string>()) != out.end()) {
        errors.push_back(std::string("project.json: ") + key + ": \"" + n.get<std::string>() + "\" is listed twice");
      } else {
        out.push_back(n.get<std::string>());
      }
    }
  };
  names("scenes", project.scenes);
  if (project.scenes.empty())
    errors.push_back("project.json: scenes: the scene list is empty (the first scene starts the game)");
  names("tags", project.tags);

  if (auto it = j.find("layers"); it != j.end()) {
    if (!it->is_object()) {
      errors.push_back("project.json: layers: expected {\"8\": \"Player\", ...}, got " + fieldjson::describe(*it));
    } else {
      for (auto l = it->begin(); l != it->end(); ++l) {
        const std::string& key = l.key();
        const bool number = !key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos;
        const int index = number ? std::stoi(key) : -1;
        if (index < 0 || index >= 32) {
          errors.push_back("project.json: layers: \"" + key + "\" is not a layer number from 0 to 31");
        } else if (!l->is_string()) {
          errors.push_back("project.json: layers." + key + ": expected a name, got " + fieldjson::describe(*l));
        } else {
          project.physics.layerNames[static_cast<size_t>(index)] = l->get<std::string>();
        }
      }
      const auto& names = project.physics.layerNames;
      for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
          if (!names[a].empty() && names[a] == names[b])
            errors.push_back("project.json: layers: \"" + names[a] + "\" names layers " + std::to_string(a) + " and " +
                             std::to_string(b));
    }
  }

  if (auto it = j.find("ignoreCollisions"); it != j.end()) {
    if (!it->is_array()) {
      errors.push_back("project.json: ignoreCollisions: expected a list of layer pairs, got " +
                       fieldjson::describe(*it));
    } else {
      for (const json& pair : *it) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          errors.push_back("project.json: ignoreCollisions: expected a pair of layer names, got " +
                           fieldjson::describe(pair));
          continue;
        }
        const std::string a = pair[0].get<std::string>(), b = pair[1].get<std::string>();
        const int la = project.layer(a), lb = b == "*" ? kLayerCount : project.layer(b);
        if (la < 0 || lb < 0) {
          errors.push_back("project.json: ignoreCollisions: no layer is named \"" + (la < 0 ? a : b) + "\"");
          continue;
        }
        for (int other = 0; other < kLayerCount; ++other)
          if (lb == kLayerCount || other == lb) project.physics.setLayersCollide(la, other, false);
      }
    }
  }

  ProjectReader reader(errors);
  if (auto it = j.find("gravity"); it != j.end())
    fieldjson::readValue(typeDescOf<Vec3>(), *it, &project.physics.gravity, reader, "gravity");
  if (auto it = j.find("queriesHitTriggers"); it != j.end())
    fieldjson::readValue(typeDescOf<bool>(), *it, &project.physics.queriesHitTriggers, reader, "queriesHitTriggers");
  if (auto it = j.find("input"); it != j.end())
    fieldjson::readFields(InputSettings::typeInfo(), *it, &project.input, reader, "input");
  if (auto it = j.find("navigation"); it != j.end()) readNavigation(*it, project.navigation, reader);
  if (auto it = j.find("settings"); it != j.end()) {
    if (!it->is_object()) {
      errors.push_back("project.json: settings: expected an object of strings, got " + fieldjson::describe(*it));
    } else {
      for (auto s = it->begin(); s != it->end(); ++s) {
        if (s->is_string()) {
          project.settings[s.key()] = s->get<std::string>();
        } else {
          errors.push_back("project.json: settings." + s.key() + ": expected a string, got " + fieldjson::describe(*s));
        }
      }
    }
  }
}

// ---- files by name --------------------------------------------------------------------------------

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

// ---- scenes, templates, assets --------------------------------------------------------------------

std::unique_ptr<Scene> ContentLibrary::Impl::buildScene(std::string_view name, std::vector<std::string>& errors) {
  auto file = sceneFiles.find(name);
  if (file == sceneFiles.end()) {
    errors.push_back("scenes/" + std::string(name) + ".json: no such file");
    return nullptr;
  }
  json j;
  if (!readJson(file->second, j, errors)) return nullptr;
  Builder b(*this, relative(file->second), errors, Builder::Space::Scene);
  if (!j.is_object()) {
    b.report("", "expected {\"objects\": [...]}, got " + fieldjson::describe(j));
    return nullptr;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects") b.report("", "unknown key \"" + it.key() + "\" (a scene has: objects)");
  const auto objects = j.find("objects");
  std::vector<std::unique_ptr<SceneObject>> roots;
  if (objects == j.end() || !objects->is_array()) {
    b.report("", "objects: expected the list of the scene's objects");
  } else {
    for (const json& o : *objects)
      if (auto root = b.object(o, "", 0)) roots.push_back(std::move(root));
  }
  std::vector<SceneObject*> raw;
  for (auto& r : roots) raw.push_back(r.get());
  b.setRoots(raw);
  b.resolveFields();
  if (b.failed()) return nullptr;
  auto scene = std::make_unique<Scene>(std::string(name));
  for (auto& r : roots) scene->adopt(std::move(r));
  return scene;
}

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
  if (loadingTemplates.contains(name)) {
    errors.push_back(relative(file->second) + ": the template contains a copy of itself");
    return nullptr;
  }
  json j;
  TemplateEntry entry;
  entry.broken = true;
  if (readJson(file->second, j, errors)) {
    loadingTemplates.insert(key);
    Builder b(*this, relative(file->second), errors, Builder::Space::Template);
    auto root = b.object(j, "", 0, key);
    if (root) {
      b.setRoots({root.get()});
      b.resolveFields();
      entry.broken = b.failed();
      entry.value = std::make_unique<Template>(std::move(root));
      entry.value->setAssetName(key);
    }
    loadingTemplates.erase(key);
  }
  auto& stored = templates[key] = std::move(entry);
  return stored.broken ? nullptr : stored.value.get();
}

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
  Builder b(*this, rel, errors, Builder::Space::Asset);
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
    b.report("", info ? typeName + " is not an asset type" : "unknown asset type \"" + typeName + "\"");
    assets[key].broken = true;
    return nullptr;
  }
  void* object = info->create();
  std::unique_ptr<Asset> owned(info->toAsset(object));
  owned->setAssetName(key);
  assets[key].value = owned.get();  // known before its fields are read, so assets may refer to each other
  if (auto fields = j.find("fields"); fields != j.end()) {
    b.setContext(typeName + ".");
    fieldjson::readFields(*info, *fields, object, b, "");
  }
  Asset* result = owned.get();
  const bool broken = b.failed();
  assets[key].broken = broken;
  auto* data = dynamic_cast<DataAsset*>(result);
  if (data && !broken) {
    owned.release();
    DataAssets::add(key, std::unique_ptr<DataAsset>(data), *info);
    assets.erase(key);  // the registry answers for it from now on
  } else {
    ownedAssets.push_back(std::move(owned));
  }
  return broken ? nullptr : result;
}

// ---- the library ----------------------------------------------------------------------------------

ContentLibrary::ContentLibrary(fs::path dir) : impl_(std::make_unique<Impl>()) {
  impl_->dir = std::move(dir);
  impl_->readProject();
  impl_->index();
}

ContentLibrary::~ContentLibrary() = default;

const fs::path& ContentLibrary::dir() const { return impl_->dir; }
const ProjectSettings& ContentLibrary::project() const { return impl_->project; }
const std::vector<std::string>& ContentLibrary::projectErrors() const { return impl_->projectErrors; }

bool ContentLibrary::hasScene(std::string_view name) const {
  const auto& scenes = impl_->project.scenes;
  return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

std::unique_ptr<Scene> ContentLibrary::loadScene(std::string_view name, std::vector<std::string>& errors) {
  if (!hasScene(name)) {
    errors.push_back("project.json: the scene list has no scene \"" + std::string(name) + "\"");
    return nullptr;
  }
  return impl_->buildScene(name, errors);
}

Template* ContentLibrary::findTemplate(std::string_view name, std::vector<std::string>& errors) {
  bool missing = false;
  Template* t = impl_->findTemplate(name, errors, missing);
  if (missing) errors.push_back("no template is named \"" + std::string(name) + "\"");
  return t;
}

Asset* ContentLibrary::findAsset(std::string_view name, std::vector<std::string>& errors) {
  bool missing = false;
  Asset* a = impl_->findAsset(name, errors, missing);
  if (missing) errors.push_back("no asset is named \"" + std::string(name) + "\"");
  return a;
}

std::vector<std::string> ContentLibrary::check() {
  std::vector<std::string> errors = impl_->projectErrors;
  for (const std::string& name : impl_->project.scenes)
    if (!impl_->sceneFiles.contains(name))
      errors.push_back("project.json: the scene list names \"" + name + "\" but scenes/" + name +
                       ".json does not exist");
  for (const auto& [name, file] : impl_->sceneFiles) impl_->buildScene(name, errors);
  bool missing = false;
  for (const auto& [name, file] : impl_->templateFiles) impl_->findTemplate(name, errors, missing);
  for (const auto& [name, file] : impl_->assetFiles) impl_->findAsset(name, errors, missing);
  return errors;
}

namespace {
std::unique_ptr<ContentLibrary>& runContent() {
  static std::unique_ptr<ContentLibrary> library;
  return library;
}
}  // namespace

ContentLibrary& openContent(fs::path dir) {
  auto& library = runContent();
  library = std::make_unique<ContentLibrary>(std::move(dir));
  for (const std::string& e : library->projectErrors()) log::error(e);
  physicsSettings() = library->project().physics;
  inputSettings() = library->project().input;
  navSettings() = library->project().navigation;
  return *library;
}

ContentLibrary& content() {
  if (!runContent()) {
    const char* dir = std::getenv("GW_CONTENT_DIR");
    openContent(dir && *dir ? dir : "content");
  }
  return *runContent();
}

std::string projectSetting(std::string_view key) {
  const auto& settings = content().project().settings;
  auto it = settings.find(key);
  return it == settings.end() ? std::string() : it->second;
}

std::vector<std::string> checkContent(const fs::path& dir) { return ContentLibrary(dir).check(); }

}  // namespace engine
