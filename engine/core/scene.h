#pragma once
// A scene: a name and its root objects in order.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // Takes a root object; if this scene is running, the object's hooks start at once.
  SceneObject& adopt(std::unique_ptr<SceneObject> root);

 private:
  friend class Runtime;
  friend class SceneObject;
  std::unique_ptr<SceneObject> release(SceneObject& root);

  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  bool running_ = false;  // installed in the runtime (active or persistent)
};

}  // namespace engine
