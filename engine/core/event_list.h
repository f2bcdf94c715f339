#pragma once
// Event lists: calls bound in scene data (a target, a method by name, and a constant argument or the
// event's own argument passed through) plus listeners added at run time.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/handle.h"

namespace engine {

class Component;

// A call of this name switches its target component on or off (the argument), for components whose
// type has no method of that name, as "SetActive" does for objects.
inline constexpr const char* kSetEnabled = "SetEnabled";

struct PersistentCall {
  Ref<Component> component;  // the target component, or
  Ref<SceneObject> object;   // a target object ("SetActive" is the one method of objects)
  std::string method;
  Arg constant;              // used unless passThrough
  bool passThrough = false;  // give the event's own argument to the method
};

class EventListBase {
 public:
  std::vector<PersistentCall> calls;

 protected:
  void invokePersistent(const Arg& dynamicArg) const;
};

template <class... A>
class EventList : public EventListBase {
  static_assert(sizeof...(A) <= 1, "event lists take no argument or one");

 public:
  using Listener = std::function<void(A...)>;

  EventList() = default;
  // Copies keep the scene-bound calls; run-time listeners belong to the original.
  EventList(const EventList& other) : EventListBase(other) {}
  EventList& operator=(const EventList& other) {
    calls = other.calls;
    return *this;
  }

  // Adds a listener; `key` identifies it for remove (the same key may be added more than once).
  void add(Listener listener, const void* key = nullptr) { listeners_.push_back({std::move(listener), key}); }
  // Removes the most recently added listener with this key.
  void remove(const void* key) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
      if (it->key == key) {
        listeners_.erase(std::next(it).base());
        return;
      }
    }
  }
  void removeAll() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Nothing of this list is touched once the first call has run: a call may add or remove listeners,
  // or destroy the list's owner (a button whose click leaves the scene).
  void invoke(A... args) const {
    const auto snapshot = listeners_;
    if constexpr (sizeof...(A) == 0) {
      invokePersistent(Arg{});
    } else {
      invokePersistent(Arg(args...));
    }
    for (const auto& l : snapshot) l.fn(args...);
  }

 private:
  struct Entry {
    Listener fn;
    const void* key;
  };
  std::vector<Entry> listeners_;
};

}  // namespace engine
