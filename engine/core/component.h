#pragma once
// Components: behaviour attached to a scene object. The engine calls a component's hooks (see the
// frame loop in engine/core/runtime.h for their order); only the hooks a type overrides are visited.
// Hooks must be public so that the engine can see which ones a type defines.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {

class Collider;
class Gui;
class Routine;
class SceneObject;
class Transform;
struct Contact;
struct ControllerHit;
struct TypeInfo;

enum Hook : uint32_t {
  kHookFirstFrame = 1u << 0,
  kHookFrame = 1u << 1,
  kHookPhysicsStep = 1u << 2,
  kHookAfterFrame = 1u << 3,
  kHookGui = 1u << 4,
  kHookTriggerEntered = 1u << 5,
  kHookTriggerStayed = 1u << 6,
  kHookTriggerExited = 1u << 7,
  kHookContactBegan = 1u << 8,
};

class Component : public Tracked {
 public:
  Component() = default;
  virtual ~Component();

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy of a live scene.
  bool isActiveAndEnabled() const { return active_; }
  const TypeInfo* type() const { return type_; }
  // Whether the component's type defines the hook (a Hook bit).
  bool definesHook(uint32_t hook) const { return (hooks_ & hook) != 0; }

  // Hooks.
  virtual void created() {}
  virtual void activated() {}
  virtual void deactivated() {}
  virtual void firstFrame() {}
  virtual void frame() {}
  virtual void physicsStep() {}
  virtual void afterFrame() {}
  virtual void drawGui(Gui&) {}
  virtual void triggerEntered(Collider&) {}
  virtual void triggerStayed(Collider&) {}
  virtual void triggerExited(Collider&) {}
  virtual void contactBegan(const Contact&) {}
  virtual void controllerHit(const ControllerHit&) {}
  virtual void destroyed() {}

  // Timed routines hosted by this component's object: they end when the object is deactivated or
  // destroyed, or the scene changes. The routine runs at once up to its first wait.
  void startRoutine(Routine routine);
  // Stops the routines this component started.
  void stopAllRoutines();

  // Calls a reflected method of this component by name after `delay` scaled seconds (and then every
  // `rate` seconds). They keep running while the component is disabled and end with it.
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float rate);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;

  // Lookups on the same object.
  template <class T>
  T* getComponent() const;

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class HookList;

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t hooks_ = 0;
  int priority_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;  // first-frame hook has run
  bool active_ = false;   // activation hook delivered, not yet deactivated
  bool pending_ = false;  // waiting to start (first frame, joining hook lists)
  bool destroyRequested_ = false;
  int32_t listIndex_[6] = {-1, -1, -1, -1, -1, -1};
};

// Which hooks a component type overrides, found at compile time.
template <class T>
constexpr uint32_t hookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::firstFrame), void (Component::*)()>) m |= kHookFirstFrame;
  if constexpr (!std::is_same_v<decltype(&T::frame), void (Component::*)()>) m |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::physicsStep), void (Component::*)()>) m |= kHookPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::afterFrame), void (Component::*)()>) m |= kHookAfterFrame;
  if constexpr (!std::is_same_v<decltype(&T::drawGui), void (Component::*)(Gui&)>) m |= kHookGui;
  using TriggerHook = void (Component::*)(Collider&);
  if constexpr (!std::is_same_v<decltype(&T::triggerEntered), TriggerHook>) m |= kHookTriggerEntered;
  if constexpr (!std::is_same_v<decltype(&T::triggerStayed), TriggerHook>) m |= kHookTriggerStayed;
  if constexpr (!std::is_same_v<decltype(&T::triggerExited), TriggerHook>) m |= kHookTriggerExited;
  if constexpr (!std::is_same_v<decltype(&T::contactBegan), void (Component::*)(const Contact&)>)
    m |= kHookContactBegan;
  return m;
}

// A type's execution priority (lower runs first in every hook phase); set with
//   static constexpr int kExecutionOrder = -100;
template <class T>
constexpr int executionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}

}  // namespace engine
