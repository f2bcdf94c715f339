#pragma once
// Object paths inside a scene or a template ("Canvas/Panel/#3": names, or "#3" for a child by index)
// and the component lookups that scene files use.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace engine::contentread {

// A reference path split at "/".
std::vector<std::string_view> segments(std::string_view path);
// The index of a "#3" segment, or -1 for a name.
long indexSegment(std::string_view segment);
SceneObject* childNamed(const SceneObject& parent, std::string_view segment);
// Follows `path` down from `start` (the object itself for "" or ".").
SceneObject* descend(SceneObject* start, std::string_view path);
// The first component of `o` whose type is `typeName` or derives from it.
Component* componentOfType(const SceneObject& o, std::string_view typeName);
// "it has Collider, Renderer" (or "it has none"), for messages.
std::string componentNames(const SceneObject& o);

}  // namespace engine::contentread
