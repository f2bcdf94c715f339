#pragma once
// Run-time descriptions of reflected types: the fields of components, data assets and plain records
// (name, type, declaration order) and their methods by name. Scene files, data-asset JSON, template
// copies, animation events, buttons, event lists and calls by name all go through these.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/arg.h"

namespace engine {

class Asset;
class Component;
class EventListBase;
class SceneObject;
class Tracked;
struct TypeInfo;

// Maps objects, components and transforms of a copied hierarchy to their copies.
struct CopyContext {
  std::unordered_map<const Tracked*, Tracked*> remap;
  Tracked* find(const Tracked* source) const {
    auto it = remap.find(source);
    return it == remap.end() ? nullptr : it->second;
  }
};

enum class Kind {
  Int,
  Float,
  Bool,
  String,
  Enum,
  Color,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  LayerMask,
  Curve,
  List,
  Record,
  ObjectRef,     // Ref<SceneObject>
  TransformRef,  // Ref<Transform>
  ComponentRef,  // Ref<T>, T a component type
  AssetRef,      // T*, T an asset type
  Event,         // EventList<...>
};

struct TypeDesc {
  Kind kind{};
  std::string name;  // for messages: "int", "list of float", "reference to Collider"...

  // Enum: names and values; read and write the value as an int.
  std::vector<std::pair<std::string, int>> enumValues;
  int (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int) = nullptr;

  // List: element type and access.
  const TypeDesc* element = nullptr;
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*at)(void*, size_t) = nullptr;

  // Record: the record's type.
  const TypeInfo* (*record)() = nullptr;

  // References. For ComponentRef and AssetRef the target type is checked by assign.
  const char* targetName = "";
  bool (*assignComponent)(void* field, Component* target) = nullptr;
  Component* (*getComponent)(const void* field) = nullptr;
  bool (*assignAsset)(void* field, Asset* target) = nullptr;
  Asset* (*getAsset)(const void* field) = nullptr;
  void (*assignObject)(void* field, SceneObject* target) = nullptr;  // ObjectRef and TransformRef
  SceneObject* (*getObject)(const void* field) = nullptr;

  // Event lists: the scene-bound calls of the list.
  EventListBase* (*events)(void* field) = nullptr;

  // Copy one value to another of the same type, remapping references inside a copied hierarchy.
  void (*copy)(void* dst, const void* src, const CopyContext& ctx) = nullptr;
};

// The numbers a field accepts from files (scene data, data-asset files), both ends included.
struct FieldRange {
  double min = 0;
  double max = 0;
};

struct FieldInfo {
  std::string name;
  const TypeDesc* type = nullptr;
  std::function<void*(void*)> address;  // object of the owning type -> field
  std::optional<FieldRange> range;      // int and float fields: values outside are refused
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void*, const Arg&)> invoke;  // object of the owning type, argument
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  bool isAsset = false;
  std::vector<FieldInfo> fields;    // base fields first, then own, in declaration order
  std::vector<MethodInfo> methods;  // base methods included

  // Components: add a new instance to an object; cast between Component* and the type's pointer.
  Component* (*addTo)(SceneObject&) = nullptr;
  void* (*fromComponent)(Component*) = nullptr;
  // Records and data assets: construct, destroy and copy.
  void* (*create)() = nullptr;
  void (*destroy)(void*) = nullptr;
  // Asset types: cast between Asset* and the type's pointer.
  Asset* (*toAsset)(void*) = nullptr;
  void* (*fromAsset)(Asset*) = nullptr;

  const FieldInfo* field(std::string_view fieldName) const;
  const MethodInfo* method(std::string_view methodName) const;
  bool derivesFrom(const TypeInfo& other) const;
};

// Registry of types by name, for scene files and data assets.
namespace types {
void add(const TypeInfo& info);
const TypeInfo* find(std::string_view name);
std::vector<const TypeInfo*> all();
}  // namespace types

// Calls a method by name on a component; false (and an error line) when the type has no such method.
bool invokeMethod(Component& component, std::string_view method, const Arg& arg = {});
// Copies every reflected field of `src` to `dst` (both of `type`, as that type's pointers),
// remapping references.
void copyFields(const TypeInfo& type, void* dst, const void* src, const CopyContext& ctx);

}  // namespace engine
