/*
 * Runs coroutine routines and delayed method calls for scene components. Each started routine gets
 * a slot, numbered from 1 because 0 means none, and is linked into a list on its host object. When
 * a routine suspends, a wait records its slot and ticket; the resume passes hand both to resume(),
 * which ignores a wait whose ticket is out of date. Raising the ticket is thus enough to void old
 * waits, which stay queued until a pass drops them. Named invocations and posted functions have
 * queues of their own, worked off by runInvocations() and drainPosted().
 */
#include "engine/core/internal/scheduler.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <new>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/type.h"

namespace engine {
namespace {

// Resumptions within this much of their wake time count as due, so that waits summed from float frame
// times do not slip by a frame.
constexpr double kTimeSlack = 1e-6;

// The std heap functions keep the largest element in front, so this reversed order brings out the
// earliest wake first; equal wakes come out in the order they were begun.
bool later(const auto& a, const auto& b) { return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq; }

// Coroutine frames come from per-size free lists: routines are started thousands of times a second.
struct FramePool {
  static constexpr size_t kGranule = 64;
  static constexpr size_t kClasses = 16;  // frames up to 1 KiB are pooled
  std::array<std::vector<void*>, kClasses> free;
  ~FramePool() {
    for (auto& list : free)
      for (void* p : list) ::operator delete(p);
  }
};
FramePool& pool() {
  static FramePool p;
  return p;
}

Scheduler& active() { return Runtime::current().scheduler(); }

}  // namespace

namespace routines {
void* allocate(size_t size) {
  // Rounds up to whole granules: 100 bytes gives (100 + 63) / 64 = 2, a block of 128. release()
  // must get the same size, or the block lands in the wrong list.
  const size_t cls = (size + FramePool::kGranule - 1) / FramePool::kGranule;
  if (cls < FramePool::kClasses) {
    auto& list = pool().free[cls];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    return ::operator new(cls* FramePool::kGranule);
  }
  return ::operator new(size);
}
void release(void* p, size_t size) noexcept {
  const size_t cls = (size + FramePool::kGranule - 1) / FramePool::kGranule;
  if (cls < FramePool::kClasses) {
    pool().free[cls].push_back(p);
    return;
  }
  ::operator delete(p);
}
void finished() noexcept { active().finished(); }
void waitSeconds(std::coroutine_handle<> h, float s) { active().waitSeconds(h, s); }
void waitFrame(std::coroutine_handle<> h) { active().waitFrame(h); }
void waitEndOfFrame(std::coroutine_handle<> h) { active().waitEndOfFrame(h); }
void waitUntil(std::coroutine_handle<> h, std::function<bool()> c) { active().waitUntil(h, std::move(c)); }
}  // namespace routines

Scheduler::Scheduler(const Clock& clock) : clock_(clock) { slots_.emplace_back(); }

Scheduler::~Scheduler() {
  for (uint32_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].inUse && !slots_[i].running) slots_[i].root.destroy();
}

uint32_t Scheduler::allocSlot() {
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  ++live_;
  return i;
}

void Scheduler::releaseSlot(uint32_t i) {
  Slot& s = slots_[i];
  if (s.host) {
    if (s.prevInHost) {
      slots_[s.prevInHost].nextInHost = s.nextInHost;
    } else {
      s.host->firstRoutine_ = s.nextInHost;
    }
    if (s.nextInHost) slots_[s.nextInHost].prevInHost = s.prevInHost;
  }
  // The slot is cleared and given back before the frame is destroyed: a destructor may start a
  // routine, which can reuse this slot or grow slots_ and leave s dangling.
  auto root = s.root;
  s.root = s.leaf = nullptr;
  s.host = nullptr;
  s.starter = nullptr;
  s.prevInHost = s.nextInHost = 0;
  // Voids the waits still queued for this slot, so that they cannot wake the next routine to use
  // it.
  ++s.ticket;
  s.inUse = s.running = s.done = s.cancelled = false;
  free_.push_back(i);
  --live_;
  root.destroy();  // may run destructors of the routine's locals
}

void Scheduler::start(Component& starter, Routine routine) {
  SceneObject& host = starter.object();
  if (!host.activeInHierarchy()) {
    log::error("a routine cannot start on the inactive object " + host.name());
    return;
  }
  auto handle = routine.release();
  if (!handle) return;
  const uint32_t i = allocSlot();
  Slot& s = slots_[i];
  s.root = s.leaf = handle;
  s.host = &host;
  s.starter = &starter;
  s.inUse = true;
  s.prevInHost = 0;
  s.nextInHost = host.firstRoutine_;
  if (host.firstRoutine_) slots_[host.firstRoutine_].prevInHost = i;
  host.firstRoutine_ = i;
  resume(i, s.ticket);
}

void Scheduler::resume(uint32_t i, uint32_t ticket) {
  if (!slots_[i].inUse || slots_[i].ticket != ticket || slots_[i].running) return;
  slots_[i].running = true;
  const uint32_t previous = current_;
  current_ = i;
  slots_[i].leaf.resume();  // slots_ may grow while the routine runs: index, never hold references
  current_ = previous;
  slots_[i].running = false;
  // A routine that is stopped while it runs cannot be destroyed on the spot, as its frame must be
  // suspended first, so the release happens here.
  if (slots_[i].done || slots_[i].cancelled) releaseSlot(i);
}

void Scheduler::stopHostedBy(SceneObject& host) {
  uint32_t i = host.firstRoutine_;
  while (i) {
    const uint32_t next = slots_[i].nextInHost;
    if (slots_[i].running) {
      slots_[i].cancelled = true;  // released when it next suspends
      ++slots_[i].ticket;
    } else {
      releaseSlot(i);
    }
    i = next;
  }
}

// start() links a routine to its starter's own object, so walking that one list is enough.
void Scheduler::stopStartedBy(const Component& starter) {
  if (!starter.object().firstRoutine_) return;
  uint32_t i = starter.object().firstRoutine_;
  while (i) {
    const uint32_t next = slots_[i].nextInHost;
    if (slots_[i].starter == &starter) {
      if (slots_[i].running) {
        slots_[i].cancelled = true;
        ++slots_[i].ticket;
      } else {
        releaseSlot(i);
      }
    }
    i = next;
  }
}

void Scheduler::finished() {
  if (current_) slots_[current_].done = true;
}

Scheduler::Wait Scheduler::makeWait(double wake) {
  assert(current_ && "routine waits are only possible inside a started routine");
  Slot& s = slots_[current_];
  // A new ticket per wait leaves a routine with one valid wait at a time.
  ++s.ticket;
  return Wait{wake, seq_++, current_, s.ticket, clock_.frameCount};
}

void Scheduler::pushTimed(const Wait& w) {
  // While resumeFrameWaits() runs, new timed waits are held back and join the heap at its end, so
  // its loop does not meet them.
  if (inFrameWaits_) {
    staged_.push_back(w);
    return;
  }
  timed_.push_back(w);
  std::push_heap(timed_.begin(), timed_.end(), [](const Wait& a, const Wait& b) { return later(a, b); });
}

void Scheduler::waitSeconds(std::coroutine_handle<> h, float seconds) {
  if (!current_) return;
  // The suspended frame h can differ from root: resume() continues the leaf, while releaseSlot()
  // destroys the root.
  slots_[current_].leaf = h;
  pushTimed(makeWait(clock_.time + std::max(0.0f, seconds)));
}

void Scheduler::waitFrame(std::coroutine_handle<> h) {
  if (!current_) return;
  slots_[current_].leaf = h;
  frames_.push_back(makeWait(0));
}

void Scheduler::waitEndOfFrame(std::coroutine_handle<> h) {
  if (!current_) return;
  slots_[current_].leaf = h;
  endOfFrame_.push_back(makeWait(0));
}

void Scheduler::waitUntil(std::coroutine_handle<> h, std::function<bool()> condition) {
  if (!current_) return;
  slots_[current_].leaf = h;
  const Wait w = makeWait(0);
  conditions_.push_back({w.slot, w.ticket, std::move(condition)});
}

// Goes through next-frame waits, then timed waits, then conditions. A condition begun during the
// first two phases is tested in this same call; one begun during the third is left for the next.
void Scheduler::resumeFrameWaits(double now, uint64_t frame) {
  inFrameWaits_ = true;
  // Next-frame waits begun in earlier frames.
  std::vector<Wait> frames;
  frames.swap(frames_);
  for (const Wait& w : frames) {
    if (w.frame < frame) {
      resume(w.slot, w.ticket);
    } else {
      frames_.push_back(w);
    }
  }
  // Second waits that are due and were begun in an earlier frame.
  const auto cmp = [](const Wait& a, const Wait& b) { return later(a, b); };
  std::vector<Wait> notYet;
  // A wake time of 1.0 is due at now = 0.9999995, since now plus the slack is 1.0000005.
  while (!timed_.empty() && timed_.front().wake <= now + kTimeSlack) {
    std::pop_heap(timed_.begin(), timed_.end(), cmp);
    const Wait w = timed_.back();
    timed_.pop_back();
    // Set aside rather than pushed back, or the loop would pop the same due wait again without
    // end.
    if (w.frame >= frame) {
      notYet.push_back(w);
      continue;
    }
    resume(w.slot, w.ticket);
  }
  for (const Wait& w : notYet) staged_.push_back(w);
  // Conditions.
  std::vector<Condition> conditions;
  conditions.swap(conditions_);
  for (auto& c : conditions) {
    const Slot& s = slots_[c.slot];
    if (!s.inUse || s.ticket != c.ticket) continue;
    if (c.condition()) {
      resume(c.slot, c.ticket);
    } else {
      conditions_.push_back(std::move(c));
    }
  }
  inFrameWaits_ = false;
  for (const Wait& w : staged_) {
    timed_.push_back(w);
    std::push_heap(timed_.begin(), timed_.end(), cmp);
  }
  staged_.clear();
}

void Scheduler::resumeEndOfFrame() {
  std::vector<Wait> waits;
  waits.swap(endOfFrame_);
  for (const Wait& w : waits) resume(w.slot, w.ticket);
}

void Scheduler::invoke(Component& target, std::string method, double at, float rate, bool repeating) {
  invocations_.push_back({Ref<Component>(target), std::move(method), at, rate, repeating, clock_.frameCount});
}

void Scheduler::cancelInvoke(const Component& target, const std::string* method) {
  // The entry is emptied, not erased, because runInvocations() may be in the middle of its loop by
  // index; it removes empty entries when done. A null method matches every call on the target.
  for (auto& inv : invocations_)
    if (inv.target.get() == &target && (!method || inv.method == *method)) inv.target = nullptr;
}

bool Scheduler::isInvoking(const Component& target, const std::string& method) const {
  return std::any_of(invocations_.begin(), invocations_.end(),
                     [&](const Invocation& inv) { return inv.target.get() == &target && inv.method == method; });
}

void Scheduler::runInvocations(double now, uint64_t) {
  // Calls added by the invoked methods wait for the next pass, as the count is taken beforehand.
  const size_t n = invocations_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = invocations_[i].target.get();
    if (!c || invocations_[i].at > now + kTimeSlack) continue;
    const std::string method = invocations_[i].method;
    // Updated before the call, so that the method can cancel its own repetition. The time moves by
    // one period per pass: with at 1.0, rate 0.5 and now 2.2 it runs once and at becomes 1.5, due
    // again in the next pass. A rate of 0 or less runs once.
    if (invocations_[i].repeating && invocations_[i].rate > 0) {
      invocations_[i].at += invocations_[i].rate;
    } else {
      invocations_[i].target = nullptr;
    }
    invokeMethod(*c, method);  // may add invocations: index, never hold references
  }
  std::erase_if(invocations_, [](const Invocation& inv) { return !inv.target; });
}

void Scheduler::post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Scheduler::drainPosted() {
  std::vector<std::function<void()>> work;
  {
    // The lock covers the swap alone: a function that posts again would otherwise deadlock. What
    // it posts runs at the next drain.
    std::lock_guard lock(postedMutex_);
    work.swap(posted_);
  }
  for (auto& fn : work) fn();
}

}  // namespace engine
