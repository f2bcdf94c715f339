#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform, ordered children and components.
// Objects of a template (not in any scene) are inert: none of their hooks run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class SceneObject : public Tracked {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject();

  // A new object in the active scene (or under `parent`), active, with hooks running at once.
  static SceneObject& create(std::string name, SceneObject* parent = nullptr);
  // A new object outside every scene (template content, or a scene being loaded).
  static std::unique_ptr<SceneObject> createDetached(std::string name);
  // Takes `child` (a detached hierarchy) as the last child; its hooks start if this object is active.
  SceneObject& adoptChild(std::unique_ptr<SceneObject> child);
  // A deep copy outside every scene: components and field values; references that point inside this
  // hierarchy are remapped to the copy, references outside stay.
  std::unique_ptr<SceneObject> cloneDetached() const;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // How many objects active in a hierarchy carry the tag, over every runtime: a lookup of a tag that
  // none carries needs no walk over the scene.
  static size_t activeWithTag(std::string_view tag);
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  // Sets the layer of every descendant, not of this object.
  void setLayerOfDescendants(int layer);
  int instanceId() const { return instanceId_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // Active flag of an object that is not in a running scene; no hooks run.
  void setActiveSelfDetached(bool active) { activeSelf_ = active; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const { return parent_; }
  SceneObject& root();
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  SceneObject* findChild(std::string_view name) const;  // direct child by name, any activity
  bool isDescendantOf(const SceneObject& ancestor) const;

  Scene* scene() const { return scene_; }
  bool isLive() const { return scene_ != nullptr; }
  // Keeps this object's root alive across scene switches.
  void keepAcrossScenes();

  // Components.
  template <class T>
  T& addComponent();
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The hooks (Hook bits) that at least one of its components' types defines.
  uint32_t componentHooks() const { return componentHooks_; }
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // Self first, then descendants depth-first; objects inactive in the hierarchy are skipped unless asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // Self first, then ancestors.
  template <class T>
  T* getComponentInParent() const;

  // Visits this object and its descendants depth-first, pre-order.
  template <class F>
  void visit(F&& f);

 private:
  friend class Scene;
  friend class Runtime;
  friend class Scheduler;
  friend class Component;
  friend class Transform;

  Component& attach(std::unique_ptr<Component> c, uint32_t hooks, int priority, const TypeInfo* type);
  // Every change of activeInHierarchy_ goes through here, which keeps the count per tag.
  void setActiveInHierarchy(bool active);
  void setSceneRecursive(Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int instanceId_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  double destroyAt_ = -1;  // scheduled destruction time, or -1
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t firstRoutine_ = 0;  // head of the list of routines this object hosts (0 = none)
  uint32_t componentHooks_ = 0;
};

template <class T>
T& SceneObject::addComponent() {
  static_assert(std::is_base_of_v<Component, T>, "addComponent takes component types");
  const TypeInfo* type = nullptr;
  if constexpr (requires { T::typeInfo(); }) type = &T::typeInfo();
  return static_cast<T&>(attach(std::make_unique<T>(), hookMaskOf<T>(), executionOrderOf<T>(), type));
}

template <class T>
T* SceneObject::getComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (const auto& child : children_) {
    if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (const auto& child : children_) {
    for (T* t : child->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (T* t = o->getComponent<T>()) return t;
  }
  return nullptr;
}

template <class F>
void SceneObject::visit(F&& f) {
  f(*this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->visit(f);
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace engine
