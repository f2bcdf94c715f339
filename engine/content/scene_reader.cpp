/*
 * Turns the JSON of one content file into detached objects, in two passes. The first, object(),
 * calls itself for children, adds components, copies templates through the library and applies
 * their overrides, while component fields are only queued in pending_. The second,
 * resolveFields(), reads the queued fields once all the objects exist. The caller therefore calls
 * object() for each root, then setRoots() and resolveFields(), and must keep the JSON alive until
 * the end. Problems are added to a shared error list and reading goes on where it can.
 */
#include "engine/content/internal/scene_reader.h"

#include <algorithm>

#include "engine/content/internal/object_paths.h"
#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"

namespace engine::contentread {

namespace {

constexpr int kMaxDepth = 64;  // objects nested deeper than this are refused
const KeySet kObjectKeys = {"name",       "tag",      "layer",    "active",   "transform",
                            "components", "children", "template", "overrides"};
const KeySet kComponentKeys = {"type", "enabled", "fields"};
// An override has no "name", "template" or "overrides": it can change an object or add to it, but
// not rename it or swap its template.
const KeySet kOverrideKeys = {"path",      "active", "tag",        "layer",   "transform",
                              "component", "fields", "components", "children"};
const KeySet kTransformKeys = {"position", "rotation", "scale"};

}  // namespace

// The error list may already hold problems of other files; start_ keeps its length from before
// this file added any.
SceneReader::SceneReader(ContentLibrary::Impl& lib, std::string file, std::vector<std::string>& errors, Space space)
    : lib_(lib), file_(std::move(file)), errors_(errors), start_(errors.size()), space_(space) {
  strictMembers = true;
}

// Takes plain pointers: the caller still owns the roots and must keep them alive while the fields
// are resolved.
void SceneReader::setRoots(std::vector<SceneObject*> roots) {
  roots_ = std::move(roots);
  rootsByName_.clear();
  for (SceneObject* r : roots_) rootsByName_.emplace(r->name(), r);  // the first of a name wins
}

// With a place the message reads "scenes/Level1.json: Player/Hand: ...", and without one
// "scenes/Level1.json: ...".
void SceneReader::report(const std::string& at, const std::string& message) {
  errors_.push_back(file_ + ": " + (at.empty() ? "" : at + ": ") + message);
}

// Reports each unknown key and goes on. The callers ignore the result and still read the keys they
// know, since the report is enough to mark the file as faulty.
bool SceneReader::checkKeys(const json& j, const std::set<std::string, std::less<>>& allowed, const std::string& at,
                            const char* what) {
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!allowed.contains(it.key())) {
      report(at, "unknown key " + fieldjson::quotedName(it.key()) + " (" + what + " has: " + listOf(allowed) + ")");
      ok = false;
    }
  }
  return ok;
}

// Counts objects against the file's budget; false (said once) when it is spent.
bool SceneReader::spend(size_t objects, const std::string& path) {
  // The count is never taken back, so once it is past kMaxObjects each later object of the file is
  // refused as well, without another message.
  objects_ += objects;
  if (objects_ <= kMaxObjects) return true;
  if (!tooMany_)
    report(path, "the file makes more than " + std::to_string(kMaxObjects) +
                     " objects with the copies of its templates; make it smaller");
  tooMany_ = true;
  return false;
}

// A copy of the template `name`, loaded first if it was not yet; null after reporting why not.
std::unique_ptr<SceneObject> SceneReader::copy(const std::string& name, const std::string& path) {
  // Templates being read around this file: each copy inside them nests one level deeper.
  const int around = static_cast<int>(lib_.loadingTemplates.size());
  auto tooDeep = [&] {
    report(path, "template: copies of templates nest more than " + std::to_string(kMaxTemplateNesting) +
                     " levels deep here (through " + fieldjson::quotedName(name) + ")");
    return nullptr;
  };
  auto cached = lib_.templates.find(name);
  // For a template not yet loaded the nesting is unknown, so the limit is applied to the files
  // already open. This stops a long chain of templates from recursing without end before the exact
  // test below can run.
  if (cached == lib_.templates.end() && around >= kMaxTemplateNesting) return tooDeep();
  bool missing = false;
  Template* t = lib_.findTemplate(name, errors_, missing);
  if (!t) {
    report(path, missing ? "no template is named " + fieldjson::quotedName(name)
                         : "the template " + fieldjson::quotedName(name) + " has errors");
    return nullptr;
  }
  // Looked up again because findTemplate may only now have added the entry; a non-null result
  // means it is there.
  const ContentLibrary::Impl::TemplateEntry& entry = lib_.templates.find(name)->second;
  // With two templates being read around this one and an entry that nests 3 levels, the total is 2
  // + 3 = 5. In a scene's own objects around is 0, so only the entry counts.
  if (around + entry.nesting > kMaxTemplateNesting) return tooDeep();
  copiedNesting_ = std::max(copiedNesting_, entry.nesting);
  // The whole copy is paid for before it is made, so one that exceeds the budget is never built.
  if (!spend(entry.objects, path)) return nullptr;
  // The cached template stays untouched, so overrides change only this copy.
  return t->root().cloneDetached();
}

// Pass 1: an object, its components and children, or a copy of a template with its overrides.
std::unique_ptr<SceneObject> SceneReader::object(const json& j, const std::string& parentPath, int depth,
                                                 const std::string& defaultName) {
  // The object's own name is not known yet, so early messages point to its parent, or to "objects"
  // for a root.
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
  // {"template": "Crate"} is called Crate, and with "name": "Box" it is called Box. Without
  // either, defaultName is used, which for a template file's root is the template's own name. A
  // "name" that is not a string is reported and the fallback stays.
  std::string name = tpl != j.end() && tpl->is_string() ? tpl->get<std::string>() : defaultName;
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) {
      name = it->get<std::string>();
    } else {
      report(here, "name: expected a string, got " + fieldjson::describe(*it));
    }
  }
  const std::string path = parentPath.empty() ? fieldjson::shown(name) : parentPath + "/" + fieldjson::shown(name);
  checkKeys(j, kObjectKeys, path, "an object");

  std::unique_ptr<SceneObject> o;
  if (tpl != j.end()) {
    if (!tpl->is_string()) {
      report(path, "template: expected a template name, got " + fieldjson::describe(*tpl));
    } else {
      o = copy(tpl->get<std::string>(), path);
      if (o) o->setName(name);
    }
    // Without its template the object cannot be made, so its children and overrides are not read.
    if (!o) return nullptr;
  } else {
    if (!spend(1, path)) return nullptr;
    o = SceneObject::createDetached(name);
    if (j.contains("overrides")) report(path, "overrides: only a copy of a template has overrides");
  }

  // The order matters: the copy's own components and children are added before its overrides are
  // applied, so an override path can also reach children listed beside it.
  setLooks(*o, j, path);
  addComponentsAndChildren(*o, j, path, depth);
  if (auto it = j.find("overrides"); it != j.end() && tpl != j.end()) {
    if (!it->is_array()) {
      report(path, "overrides: expected a list of overrides, got " + fieldjson::describe(*it));
    } else {
      for (const json& ov : *it) override(*o, ov, path, depth);
    }
  }
  return o;
}

// Used for objects and for overrides, so an override adds to what the template has and replaces
// nothing. A child that fails is left out after its report, and its siblings are still read.
void SceneReader::addComponentsAndChildren(SceneObject& o, const json& j, const std::string& path, int depth) {
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      report(path, "components: expected a list of components, got " + fieldjson::describe(*it));
    } else {
      for (const json& c : *it) component(o, c, path);
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      report(path, "children: expected a list of objects, got " + fieldjson::describe(*it));
    } else {
      for (const json& c : *it)
        if (auto child = object(c, path, depth + 1)) o.adoptChild(std::move(child));
    }
  }
}

// A key that is absent leaves the object as it is, which for a copy means the template's own
// value.
void SceneReader::setLooks(SceneObject& o, const json& j, const std::string& path) {
  if (auto it = j.find("tag"); it != j.end()) {
    if (!it->is_string()) {
      report(path, "tag: expected a tag name, got " + fieldjson::describe(*it));
    } else if (!lib_.project.hasTag(it->get<std::string>())) {
      report(path, "tag: project.json has no tag " + fieldjson::quotedName(it->get<std::string>()));
    } else {
      o.setTag(it->get<std::string>());
    }
  }
  if (auto it = j.find("layer"); it != j.end()) {
    int layer = -1;
    if (it->is_string()) layer = lib_.project.layer(it->get<std::string>());
    // The range is tested on 64 bits before the cast; otherwise 4294967297 could turn into layer
    // 1. Unknown names, numbers out of range and values of other types all leave -1 and share one
    // message.
    if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 32)
      layer = static_cast<int>(it->get<int64_t>());
    if (layer < 0) {
      report(path,
             "layer: expected a layer name of project.json or a number from 0 to 31, got " + fieldjson::describe(*it));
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

void SceneReader::transform(SceneObject& o, const json& j, const std::string& path) {
  if (!j.is_object()) {
    report(path, "transform: expected {\"position\", \"rotation\", \"scale\"}, got " + fieldjson::describe(j));
    return;
  }
  checkKeys(j, kTransformKeys, path + ": transform", "a transform");
  // readValue reports through this reader, so the place of the object has to be set before the
  // first value is read.
  context_ = path + ": ";
  const TypeDesc& vec3 = typeDescOf<Vec3>();
  Transform& t = o.transform();
  Vec3 v;
  if (auto it = j.find("position"); it != j.end()) {
    // Starts from the current value and is written back only when the reading succeeds, so a
    // refused position changes nothing. Rotation and scale work the same way.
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

void SceneReader::component(SceneObject& o, const json& j, const std::string& path) {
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
  checkKeys(j, kComponentKeys, path + ": " + fieldjson::shown(typeName), "a component");
  const TypeInfo* info = types::find(typeName);
  if (!info || !info->isComponent) {
    report(path, (info ? typeName + " is not a component type"
                       : "unknown component type " + fieldjson::quotedName(typeName)));
    return;
  }
  if (!info->addTo) {
    report(path, typeName + " is abstract: name one of its concrete types");
    return;
  }
  // The component is attached now, with its fields still unread, so that fields anywhere in the
  // file can be resolved against the complete set of components.
  Component* c = info->addTo(o);
  if (auto it = j.find("enabled"); it != j.end()) {
    if (it->is_boolean()) {
      c->setEnabled(it->get<bool>());
    } else {
      report(path + ": " + typeName, "enabled: expected true or false, got " + fieldjson::describe(*it));
    }
  }
  // Keeps a pointer into the JSON rather than a copy, so the document must not be changed or freed
  // before resolveFields.
  if (auto it = j.find("fields"); it != j.end()) pending_.push_back({c, &*it, path + ": " + typeName + "."});
}

void SceneReader::override(SceneObject& root, const json& j, const std::string& path, int depth) {
  if (!j.is_object()) {
    report(path, "overrides: expected {\"path\", \"component\", \"fields\"...}, got " + fieldjson::describe(j));
    return;
  }
  checkKeys(j, kOverrideKeys, path + ": overrides", "an override");
  // An override without a "path" leaves this empty, and descend then returns the root of the copy.
  std::string inner;
  if (auto it = j.find("path"); it != j.end()) {
    if (!it->is_string()) {
      report(path, "overrides: path: expected a path inside the template, got " + fieldjson::describe(*it));
      return;
    }
    inner = it->get<std::string>();
  }
  SceneObject* target = descend(&root, inner);
  // Used for messages: inside the object Door, the path "Hinge/#0" is shown as "Door/Hinge/#0".
  const std::string targetPath = inner.empty() || inner == "." ? path : path + "/" + inner;
  if (!target) {
    report(path, "overrides: the template has no object at " + fieldjson::quotedName(inner));
    return;
  }
  // These apply with or without a "component", which only says whose fields are meant.
  setLooks(*target, j, targetPath);
  addComponentsAndChildren(*target, j, targetPath, depth + 1);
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
  // A base type's name is accepted and the first match is taken, so the queued context below uses
  // the component's real type name.
  Component* c = componentOfType(*target, comp->get<std::string>());
  if (!c) {
    report(targetPath, "overrides: no " + fieldjson::shown(comp->get<std::string>()) + " component to override (" +
                           componentNames(*target) + ")");
    return;
  }
  // The queue is worked through in order, so when two overrides set the same field, the later one
  // is applied last.
  if (fields != j.end()) pending_.push_back({c, &*fields, targetPath + ": " + c->type()->name + "."});
}

// Pass 2: every component's fields, now that every object of the file exists.
void SceneReader::resolveFields() {
  // Nothing may be added to pending_ during this loop, as that could invalidate the iteration. A
  // template loaded on the way is read by a SceneReader of its own, with its own queue.
  for (const Pending& p : pending_) {
    context_ = p.context;
    const TypeInfo& type = *p.component->type();
    fieldjson::readFields(type, *p.fields, type.fromComponent(p.component), *this, "");
  }
  // Drops the pointers into the JSON, which the caller is free to destroy after this.
  pending_.clear();
}

}  // namespace engine::contentread
