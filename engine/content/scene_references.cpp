// The second pass of a scene reader: references to objects, components, templates and assets, and
// the calls of event lists with their constant arguments.
#include "engine/content/internal/object_paths.h"
#include "engine/content/internal/scene_reader.h"
#include "engine/core/builder.h"
#include "engine/core/event_list.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"

namespace engine::contentread {

namespace {

// The check for unknown keys and the list in its error message both come from this set, so a new
// key must be added here as well as handled in call(). Only "target" and "method" are required.
const KeySet kCallKeys = {"target", "component", "method", "arg", "pass"};

}  // namespace

// A null field means check only: the value is resolved and problems are reported, but nothing is
// written. A false return has already been reported under `where`, so callers add no error of
// their own.
bool SceneReader::reference(const TypeDesc& type, const json& value, void* field, const std::string& where) {
  // A type sets just the hooks that fit it, so trying all three clears whichever kind of reference
  // the field holds. Null is a valid value here and overwrites what was there before.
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
    // The size test above turns {"object": p, "type": t, "x": 1} into an error instead of dropping
    // x unnoticed. The type name lets a file choose between several components of one object that
    // would all fit the field.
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
  // Transform fields come this way too: their assignObject stores the transform of the object, so
  // the path of the object is enough.
  if (type.kind != Kind::ComponentRef) {
    if (field) type.assignObject(field, target);
    return true;
  }
  // The first fit in the object's own order wins. A given type name must equal the component's
  // exact type name, so the name of a base does not find a derived type. When there is a field,
  // assignComponent has the last word: its cast refuses the wrong class and the loop moves on.
  for (const auto& c : target->components()) {
    if (!componentType.empty() && !(c->type() && c->type()->name == componentType)) continue;
    if (!field || type.assignComponent(field, c.get())) return true;
  }
  error(where, fieldjson::quotedName(path) + " has no " +
                   (componentType.empty() ? std::string(type.targetName) : fieldjson::shown(componentType)) +
                   " component (" + componentNames(*target) + ")");
  return false;
}

bool SceneReader::events(const TypeDesc& type, const json& value, void* field, const std::string& where) {
  if (!value.is_array()) {
    error(where, "expected a list of calls, got " + fieldjson::describe(value));
    return false;
  }
  std::vector<PersistentCall> calls;
  // A bad call clears ok but the loop goes on, so one pass reports the problems of all calls. The
  // field's old list is replaced only if every call is good: with calls 0 and 2 good and call 1
  // bad, nothing is stored.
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

SceneObject* SceneReader::find(const std::string& path, const std::string& where) {
  SceneObject* o = nullptr;
  switch (space_) {
    case Space::Scene: {
      const auto segs = segments(path);
      // An index wins over a name: a first segment that reads as an index picks a root by
      // position, and no root of that name is tried afterwards. With three roots, index 3 is out
      // of range, leaves o null and ends in the error below.
      if (const long index = indexSegment(segs.front()); index >= 0) {
        o = static_cast<size_t>(index) < roots_.size() ? roots_[static_cast<size_t>(index)] : nullptr;
      } else if (auto it = rootsByName_.find(segs.front()); it != rootsByName_.end()) {
        o = it->second;
      }
      for (size_t i = 1; o && i < segs.size(); ++i) o = childNamed(*o, segs[i]);
      break;
    }
    case Space::Template:
      // Template paths are resolved from the first root, so no choice among roots is made here as
      // it is for a scene.
      o = descend(roots_.empty() ? nullptr : roots_.front(), path);
      break;
    case Space::Asset:
      error(where, "an asset cannot refer to objects of a scene");
      // Leaves at once, so that "no object at" is not reported on top of the error above.
      return nullptr;
  }
  if (!o) error(where, "no object at " + fieldjson::quotedName(path));
  return o;
}

bool SceneReader::assetReference(const TypeDesc& type, const json& value, void* field, const std::string& where) {
  if (!value.is_string()) {
    error(where, std::string("expected the name of a ") + type.targetName + ", got " + fieldjson::describe(value));
    return false;
  }
  const std::string name = value.get<std::string>();
  // The string_view makes this a comparison of characters, not of two pointers.
  const bool wantsTemplate = std::string_view(type.targetName) == Template::kTypeName;
  bool missing = false;
  Asset* a = nullptr;
  if (wantsTemplate) {
    a = lib_.findTemplate(name, errors_, missing);
  } else {
    a = lib_.findAsset(name, errors_, missing);
  }
  if (!a) {
    // `missing` separates the two failures: the name is unknown, or it is known but the asset
    // could not be used.
    error(where, missing ? std::string("no ") + (wantsTemplate ? "template" : "asset") + " is named " +
                               fieldjson::quotedName(name)
                         : fieldjson::quotedName(name) + " has errors");
    return false;
  }
  // The lookup goes by name and does not know which class the field wants, so that is tested here.
  // assignAsset refuses the wrong class and leaves the field as it was.
  if (field && !type.assignAsset(field, a)) {
    const TypeInfo* actual = a->assetType();
    error(where, std::string("expected a ") + type.targetName + ", but " + fieldjson::quotedName(name) + " is a " +
                     (actual ? actual->name : "different kind of asset"));
    return false;
  }
  return true;
}

// `out` is filled in as the checks pass, so after a false return it may be half set and must be
// dropped, as events() does.
bool SceneReader::call(const json& j, const std::string& where, PersistentCall& out) {
  if (!j.is_object()) {
    error(where, "expected a call {\"target\", \"component\", \"method\", \"arg\"}, got " + fieldjson::describe(j));
    return false;
  }
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!kCallKeys.contains(it.key())) {
      error(fieldjson::join(where, it.key()), "unknown key of a call (a call has: " + listOf(kCallKeys) + ")");
      // Not a reason to stop: the remaining checks still run and can report more, and ok makes the
      // call fail in the end.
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
      error(fieldjson::join(where, "component"), fieldjson::quotedName(target->get<std::string>()) + " has no " +
                                                     fieldjson::shown(c->get<std::string>()) + " component (" +
                                                     componentNames(*o) + ")");
      return false;
    }
    const MethodInfo* m = comp->type()->method(out.method);
    // A method that the type itself reflects under this name goes first, with its own argument
    // kind; the built-in switch is only the fallback.
    if (!m && out.method == kSetEnabled) {
      argKind = ArgKind::Bool;  // every component can be switched on and off
    } else if (!m) {
      std::string names;
      for (const MethodInfo& mi : comp->type()->methods) names += (names.empty() ? "" : ", ") + mi.name;
      error(fieldjson::join(where, "method"), comp->type()->name + " has no method " +
                                                  fieldjson::quotedName(out.method) + " (" +
                                                  (names.empty() ? "it has none" : "its methods: " + names) + ")");
      return false;
    } else {
      argKind = m->arg;
    }
    // A successful call has either component or object set, not both, depending on whether
    // "component" was given.
    out.component = comp;
  } else if (out.method != "SetActive") {
    error(fieldjson::join(where, "method"),
          "objects have only the method SetActive; name a component to call " + fieldjson::quotedName(out.method));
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
  // With "pass" true the argument comes from the event, so even a method that takes an int needs
  // no "arg" here, and giving one is an error.
  if (argKind == ArgKind::None || out.passThrough) {
    if (arg != j.end()) {
      error(fieldjson::join(where, "arg"), out.passThrough ? "a call that passes the event's argument takes no constant"
                                                           : fieldjson::quotedName(out.method) + " takes no argument");
      return false;
    }
    return ok;
  }
  if (arg == j.end()) {
    error(where, fieldjson::quotedName(out.method) + " takes an argument: add \"arg\"");
    return false;
  }
  // constant() stands before ok so that a bad argument is still reported when an unknown key has
  // already failed the call.
  return constant(argKind, *arg, fieldjson::join(where, "arg"), out.constant) && ok;
}

// Plain values go through the same readValue and type description as fields, so both follow the
// same rules. The type of the local x decides what Arg holds: a Float argument is stored as a
// float.
bool SceneReader::constant(ArgKind kind, const json& v, const std::string& where, Arg& out) {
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
      // Unlike a reference field, an object argument cannot be null: the string test above refuses
      // it, and a path that leads nowhere fails too.
      SceneObject* o = find(v.get<std::string>(), where);
      out = Arg(o);
      return o != nullptr;
    }
    // call() deals with methods without an argument before it gets here.
    case ArgKind::None:
      break;
  }
  return true;
}

}  // namespace engine::contentread
