#pragma once
// The runtime: the running scene, the frame loop and the services of the engine modules.
//
// One frame, in order:
//  1. Input phase (keys and buttons latched for the whole frame).
//  2. Fixed steps while fixedTime + fixedStep <= time: components that start now, physics-step hooks
//     (by priority), then the Simulate phase (physics, trigger and contact events).
//  3. Components that start now (first-frame hooks), then per-frame hooks.
//  4. Routines waiting for seconds, a frame or a condition resume; calls by name fire; posted work runs.
//  5. Systems phase (navigation, audio, effects), then the Animation phase (animation events).
//  6. After-frame hooks.  7. GUI hooks.  8. Routines waiting for the end of the frame resume.
//  9. Deferred destruction, then the SceneSwitch phase.
// A component activated during phases 3-9 gets its first per-frame hook in the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/handle.h"
#include "engine/core/internal/scheduler.h"

namespace engine {

class Component;
class Gui;
class HookList;
class Scene;
class SceneObject;

enum class Phase { Input, Simulate, Systems, Animation, Gui, SceneSwitch, Count };

// Base of the engine modules' per-runtime state (physics world, input, animation...).
class Service {
 public:
  virtual ~Service() = default;
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static Runtime* currentOrNull();

  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }

  // Runs one frame of `unscaledSeconds` real time.
  void frame(float unscaledSeconds);
  bool inFrame() const { return inFrame_; }

  Scene& scene() { return *scene_; }
  Scene& persistentScene() { return *persistent_; }
  // Replaces the running scene at once: the old scene is deactivated, every object in it is destroyed,
  // then the new scene starts. The scene manager calls this in the SceneSwitch phase.
  void switchScene(std::unique_ptr<Scene> next);

  // Phase callbacks of the engine modules; lower order runs first within a phase.
  void addPhaseCallback(Phase phase, std::function<void()> fn, int order = 0);

  template <class S>
  S& service() {
    auto it = services_.find(typeid(S));
    if (it != services_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    services_.emplace(typeid(S), std::move(s));
    serviceOrder_.push_back(typeid(S));
    return ref;
  }
  template <class S>
  S* findService() {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // The immediate-mode GUI the GUI phase draws into (set by the UI module).
  void setGui(Gui* gui) { gui_ = gui; }

  // Runs `fn` on the main thread in the next frame; callable from any thread.
  void post(std::function<void()> fn) { scheduler_.post(std::move(fn)); }

  // Quitting: deactivation hooks of every object run, then the quit handlers (stores flush).
  void quit();
  bool quitRequested() const { return quitRequested_; }
  void addQuitHandler(std::function<void()> fn) { quitHandlers_.push_back(std::move(fn)); }

  // Destruction.
  void destroy(SceneObject& object, float delay = 0);
  void destroy(Component& component);
  void destroyImmediate(SceneObject& object);
  void destroyImmediate(Component& component);

 private:
  // Lifecycle, driven by scene objects, components and scenes.
  friend class Component;
  friend class Scene;
  friend class SceneObject;
  void activateSubtree(SceneObject& root);
  void activateRoots(const std::vector<SceneObject*>& roots);
  void deactivateSubtree(SceneObject& root);
  void componentAttached(Component& c);
  void componentEnabledChanged(Component& c);

  void becameActive(Component& c);
  void becameInactive(Component& c);
  void startPending();
  void runPhase(Phase phase);
  void applyDestroys();
  void destroyNow(SceneObject& object);
  void destroyComponentNow(Component& c);

  Clock clock_;
  Scheduler scheduler_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<HookList> lists_[5];  // frame, physics step, after frame, GUI, pending start
  std::vector<std::pair<int, std::function<void()>>> phases_[static_cast<int>(Phase::Count)];
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<std::type_index> serviceOrder_;
  std::vector<Ref<SceneObject>> pendingDestroy_;
  std::vector<Ref<SceneObject>> delayedDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<std::function<void()>> quitHandlers_;
  Gui* gui_ = nullptr;
  Runtime* previous_ = nullptr;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

// Shortcuts on the current runtime.
void destroy(SceneObject& object, float delay = 0);
void destroy(Component& component);
void destroyImmediate(SceneObject& object);

}  // namespace engine
