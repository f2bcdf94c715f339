#pragma once
// The runtime's timed routines, calls by name and main-thread queue. Internal to the runtime; the game
// uses Component::startRoutine / invoke and Runtime::post.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
class SceneObject;

class Scheduler {
 public:
  explicit Scheduler(const struct Clock& clock);
  ~Scheduler();

  // Starts a routine started by `starter` and hosted by its object.
  void start(Component& starter, Routine routine);
  void stopHostedBy(SceneObject& host);
  void stopStartedBy(const Component& starter);
  size_t liveRoutines() const { return live_; }

  // Called by the awaiters of the running routine.
  void waitSeconds(std::coroutine_handle<> h, float seconds);
  void waitFrame(std::coroutine_handle<> h);
  void waitEndOfFrame(std::coroutine_handle<> h);
  void waitUntil(std::coroutine_handle<> h, std::function<bool()> condition);
  void finished();

  // Frame phases.
  void resumeFrameWaits(double now, uint64_t frame);  // seconds, frames and conditions
  void resumeEndOfFrame();
  void runInvocations(double now, uint64_t frame);
  void drainPosted();

  void invoke(Component& target, std::string method, double at, float rate, bool repeating);
  void cancelInvoke(const Component& target, const std::string* method);
  bool isInvoking(const Component& target, const std::string& method) const;

  void post(std::function<void()> fn);

 private:
  struct Slot {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // innermost suspended routine of the chain
    SceneObject* host = nullptr;
    const Component* starter = nullptr;
    uint32_t prevInHost = 0, nextInHost = 0;
    uint32_t ticket = 0;  // changes on every wait and on release; stale wait entries are skipped
    bool inUse = false, running = false, done = false, cancelled = false;
  };
  struct Wait {
    double wake;
    uint64_t seq;
    uint32_t slot, ticket;
    uint64_t frame;  // frame in which the wait began
  };
  struct Condition {
    uint32_t slot, ticket;
    std::function<bool()> condition;
  };
  struct Invocation {
    Ref<Component> target;
    std::string method;
    double at;
    float rate;
    bool repeating;
    uint64_t frame;
  };

  uint32_t allocSlot();
  void releaseSlot(uint32_t i);
  void resume(uint32_t i, uint32_t ticket);
  Wait makeWait(double wake);
  void pushTimed(const Wait& w);

  const Clock& clock_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  uint32_t current_ = 0;
  size_t live_ = 0;
  uint64_t seq_ = 0;
  bool inFrameWaits_ = false;
  std::vector<Wait> timed_;   // min-heap on (wake, seq)
  std::vector<Wait> staged_;  // waits begun while waits are being resumed
  std::vector<Wait> frames_;  // next-frame waits
  std::vector<Wait> endOfFrame_;
  std::vector<Condition> conditions_;
  std::vector<Invocation> invocations_;
  mutable std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace engine
