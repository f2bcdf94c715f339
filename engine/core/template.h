#pragma once
// Templates: object hierarchies kept outside every scene and copied into one (enemies, effects, pickups).
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace engine {

class Template : public Asset {
 public:
  static constexpr const char* kTypeName = "Template";
  explicit Template(std::unique_ptr<SceneObject> root);
  SceneObject& root() const { return *root_; }

 private:
  std::unique_ptr<SceneObject> root_;
};

// Copies `source` into the running scene (or under `parent`, keeping the source's local pose). The
// copy's creation and activation hooks run inside the call.
SceneObject& instantiate(const SceneObject& source, SceneObject* parent = nullptr);
// The same, placed at a world position and rotation.
SceneObject& instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);
inline SceneObject& instantiate(const Template& t, SceneObject* parent = nullptr) {
  return instantiate(t.root(), parent);
}
inline SceneObject& instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                                SceneObject* parent = nullptr) {
  return instantiate(t.root(), position, rotation, parent);
}

}  // namespace engine
