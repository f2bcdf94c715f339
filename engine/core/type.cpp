/*
 * Looks up reflected types, fields and methods by name and uses them to call methods and copy
 * fields. Descriptions are registered by pointer with add() and are not copied, so a TypeInfo has
 * to outlive its use here.
 */
#include "engine/core/type.h"

#include <map>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
  for (const auto& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

// Compares addresses, not names, and a type counts as derived from itself.
bool TypeInfo::derivesFrom(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

namespace types {
namespace {
// std::less<> lets find() search by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
  static std::map<std::string, const TypeInfo*, std::less<>> r;
  return r;
}
}  // namespace

// A second type with the same name replaces the first.
void add(const TypeInfo& info) { registry()[info.name] = &info; }

const TypeInfo* find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> all() {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : registry()) out.push_back(info);
  return out;
}
}  // namespace types

bool invokeMethod(Component& component, std::string_view method, const Arg& arg) {
  const TypeInfo* type = component.type();
  const MethodInfo* m = type ? type->method(method) : nullptr;
  if (!m) {
    log::error(std::string(type ? type->name : "component") + " has no method " + std::string(method));
    return false;
  }
  m->invoke(type->fromComponent(&component), arg);
  return true;
}

void copyFields(const TypeInfo& type, void* dst, const void* src, const CopyContext& ctx) {
  // The list of fields includes those of the base type, so one loop covers inherited ones.
  for (const auto& f : type.fields) {
    f.type->copy(f.address(dst), f.address(const_cast<void*>(src)), ctx);
  }
}

}  // namespace engine
