/*
 * Implements the object tree: parents own their children, scenes own the roots, and each object
 * owns its components. Structural changes first update ownership and scene pointers, then ask the
 * runtime to activate or deactivate the subtree, which is where hooks run. An object is active in
 * the hierarchy only if it has a scene, is switched on itself and has no inactive parent. A
 * process-wide count of active objects per tag is kept in step with that state.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {
int nextInstanceId = 1;
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)), instanceId_(nextInstanceId++) {}

namespace {

// is_transparent, together with std::equal_to<>, lets find() take a string_view without building a
// std::string.
struct TagHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Never destroyed: objects held by other statics may die after it.
std::unordered_map<std::string, size_t, TagHash, std::equal_to<>>& tagCounts() {
  static auto& counts = *new std::unordered_map<std::string, size_t, TagHash, std::equal_to<>>;
  return counts;
}
// Entries are erased when they reach zero, so the map holds only tags that active objects carry.
void countTag(const std::string& tag, bool up) {
  auto& counts = tagCounts();
  if (up) {
    ++counts[tag];
  } else if (auto it = counts.find(tag); it != counts.end() && --it->second == 0) {
    counts.erase(it);
  }
}

}  // namespace

SceneObject::~SceneObject() {
  // Children and components go first, so that their handles die while this object is still whole.
  children_.clear();
  components_.clear();
  // Takes a still active object out of the tag count.
  setActiveInHierarchy(false);
}

void SceneObject::setTag(std::string tag) {
  // Only active objects are counted, so an inactive one just stores its new tag and is counted
  // under it on activation.
  if (activeInHierarchy_) countTag(tag_, false), countTag(tag, true);
  tag_ = std::move(tag);
}

size_t SceneObject::activeWithTag(std::string_view tag) {
  const auto& counts = tagCounts();
  const auto it = counts.find(tag);
  return it == counts.end() ? 0 : it->second;
}

void SceneObject::setActiveInHierarchy(bool active) {
  // Ignoring repeats keeps each increment paired with one decrement.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  countTag(tag_, active);
}

SceneObject& SceneObject::create(std::string name, SceneObject* parent) {
  auto obj = createDetached(std::move(name));
  if (parent) return parent->adoptChild(std::move(obj));
  return Runtime::current().scene().adopt(std::move(obj));
}

SceneObject& SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
  SceneObject& ref = *child;
  ref.parent_ = this;
  children_.push_back(std::move(child));
  ref.transform_.dirty_ = false;
  ref.transform_.markDirty();
  // The scene has to be set before activation, because activateRoots skips objects without one.
  // Under a detached parent the child stays inert.
  if (scene_) {
    ref.setSceneRecursive(scene_);
    if (activeInHierarchy_) Runtime::current().activateSubtree(ref);
  }
  return ref;
}

std::unique_ptr<SceneObject> SceneObject::createDetached(std::string name) {
  return std::make_unique<SceneObject>(std::move(name));
}

void SceneObject::setLayerOfDescendants(int layer) {
  for (const auto& c : children_) {
    c->layer_ = layer;
    c->setLayerOfDescendants(layer);
  }
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag alone is enough here: with no scene or an inactive parent the object's effective
  // state cannot change now, and a later activation of the parent reads the flag.
  if (!scene_ || (parent_ && !parent_->activeInHierarchy_)) return;
  Runtime& rt = Runtime::current();
  if (active) {
    rt.activateSubtree(*this);
  } else {
    rt.deactivateSubtree(*this);
  }
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->isDescendantOf(*this))) {
    log::error("cannot parent " + name_ + " under its own descendant");
    return;
  }
  // Read before detaching, since the world pose depends on the old parent.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  const bool wasActive = activeInHierarchy_;

  // Detach from the old owner.
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    self = std::move(*it);
    siblings.erase(it);
  } else if (scene_) {
    self = scene_->release(*this);
  } else {
    // No owner can be reached from such a root, so there is no pointer to move to the new parent.
    log::error("cannot re-parent the root of a detached hierarchy: " + name_);
    return;
  }

  // Attach to the new one.
  parent_ = parent;
  Scene* newScene = parent ? parent->scene_ : scene_;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  if (newScene != scene_) setSceneRecursive(newScene);

  transform_.dirty_ = false;
  transform_.markDirty();
  if (keepWorldPose) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    if (parent) {
      const Vec3 ps = parent->transform_.lossyScale();
      // The parent's scale is divided out per axis: a world scale of 6 under a parent scale of 2
      // gives a local 3. An axis on which the parent scale is 0 gets 0 instead of a division by
      // zero.
      transform_.setLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                ps.z != 0 ? worldScale.z / ps.z : 0});
    } else {
      transform_.setLocalScale(worldScale);
    }
  }

  // Compared only after the move and the pose are complete, so hooks see the final state. If the
  // activity is the same on both sides, no hooks run.
  const bool nowActive = scene_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (wasActive && !nowActive) Runtime::current().deactivateSubtree(*this);
  if (!wasActive && nowActive) Runtime::current().activateSubtree(*this);
}

void SceneObject::keepAcrossScenes() {
  SceneObject& r = root();
  if (!r.scene_) return;
  Runtime& rt = Runtime::current();
  if (r.scene_ == &rt.persistentScene()) return;
  auto owned = r.scene_->release(r);
  if (!owned) return;
  // Pushed directly instead of through adopt(): the objects keep their activity, and no hooks run
  // for the move.
  rt.persistentScene().roots_.push_back(std::move(owned));
  r.setSceneRecursive(&rt.persistentScene());
}

void SceneObject::setSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (const auto& c : children_) c->setSceneRecursive(scene);
}

Component& SceneObject::attach(std::unique_ptr<Component> c, uint32_t hooks, int priority, const TypeInfo* type) {
  Component& ref = *c;
  ref.object_ = this;
  ref.hooks_ = hooks;
  componentHooks_ |= hooks;
  ref.priority_ = priority;
  ref.type_ = type;
  components_.push_back(std::move(c));
  // Runs last, since the creation hook may use any field set above, and the hook lists rely on
  // hooks_ and priority_.
  if (activeInHierarchy_) Runtime::current().componentAttached(ref);
  return ref;
}

}  // namespace engine
