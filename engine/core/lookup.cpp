/*
 * Searches the scenes by name or tag through one shared walk, parents before children. The
 * callback steers it: true ends the walk, false continues. Without a current runtime nothing is
 * visited, so searches return null or an empty list.
 */
#include "engine/core/lookup.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

bool visitTree(SceneObject& o, const std::function<bool(SceneObject&)>& f) {
  // An inactive object cuts off its whole subtree, so f sees none of its descendants.
  if (!o.activeInHierarchy()) return false;
  if (f(o)) return true;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (visitTree(*o.child(i), f)) return true;
  return false;
}

}  // namespace

bool visitActiveObjects(const std::function<bool(SceneObject&)>& f) {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) return false;
  for (Scene* scene : {&rt->scene(), &rt->persistentScene()}) {
    for (size_t i = 0; i < scene->roots().size(); ++i)
      if (visitTree(*scene->roots()[i], f)) return true;
  }
  return false;
}

SceneObject* findObject(std::string_view name) {
  SceneObject* found = nullptr;
  visitActiveObjects([&](SceneObject& o) {
    if (o.name() != name) return false;
    found = &o;
    return true;
  });
  return found;
}

SceneObject* findWithTag(std::string_view tag) {
  // A zero count settles the answer without walking either scene.
  if (SceneObject::activeWithTag(tag) == 0) return nullptr;
  SceneObject* found = nullptr;
  visitActiveObjects([&](SceneObject& o) {
    if (!o.compareTag(tag)) return false;
    found = &o;
    return true;
  });
  return found;
}

std::vector<SceneObject*> findAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  if (SceneObject::activeWithTag(tag) == 0) return out;
  visitActiveObjects([&](SceneObject& o) {
    if (o.compareTag(tag)) out.push_back(&o);
    // Returning false even after a match keeps the walk going, so later matches are collected too.
    return false;
  });
  return out;
}

}  // namespace engine
