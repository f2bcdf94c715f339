/*
 * Holds the root objects of a scene and hands their ownership in and out, starting hooks only when
 * the scene is running.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

SceneObject& Scene::adopt(std::unique_ptr<SceneObject> root) {
  SceneObject& ref = *root;
  ref.parent_ = nullptr;
  roots_.push_back(std::move(root));
  // Otherwise the object stays inert until switchScene installs this scene.
  if (running_) {
    ref.setSceneRecursive(this);
    Runtime::current().activateSubtree(ref);
  }
  return ref;
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &root; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  return out;
}

}  // namespace engine
