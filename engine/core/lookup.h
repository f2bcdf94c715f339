#pragma once
// Scene-wide lookups. They see objects active in the hierarchy only, in the running scene and then in
// the objects kept across scenes, depth-first in scene order.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

SceneObject* findObject(std::string_view name);
SceneObject* findWithTag(std::string_view tag);
std::vector<SceneObject*> findAllWithTag(std::string_view tag);
// Visits every object active in the hierarchy in lookup order until `f` returns true; true if it did.
bool visitActiveObjects(const std::function<bool(SceneObject&)>& f);

template <class T>
T* findObjectOfType() {
  T* found = nullptr;
  visitActiveObjects([&](SceneObject& o) { return (found = o.getComponent<T>()) != nullptr; });
  return found;
}

template <class T>
std::vector<T*> findObjectsOfType() {
  std::vector<T*> out;
  visitActiveObjects([&](SceneObject& o) {
    for (T* t : o.getComponents<T>()) out.push_back(t);
    return false;
  });
  return out;
}

}  // namespace engine
