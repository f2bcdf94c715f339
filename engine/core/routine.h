#pragma once
// Timed routines are C++20 coroutines:
//   engine::Routine Flash() { image->enabled = true; co_await engine::seconds(0.3f); image->enabled = false; }
//   component.startRoutine(Flash());
// A routine runs at once up to its first wait and belongs to the object of the component that started
// it. It ends when that object is deactivated or destroyed, or the scene changes. A routine may await
// another routine, which then runs as part of it.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>

namespace engine {

namespace routines {
void* allocate(size_t size);
void release(void* p, size_t size) noexcept;
void finished() noexcept;  // the outermost routine of the running chain has returned
void waitSeconds(std::coroutine_handle<> h, float seconds);
void waitFrame(std::coroutine_handle<> h);
void waitEndOfFrame(std::coroutine_handle<> h);
void waitUntil(std::coroutine_handle<> h, std::function<bool()> condition);
}  // namespace routines

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        if (auto c = h.promise().continuation) return c;
        routines::finished();
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    static void* operator new(size_t size) { return routines::allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { routines::release(p, size); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (h_) h_.destroy();
      h_ = other.h_;
      other.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  // Awaiting a routine runs it inside the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
    h_.promise().continuation = caller;
    return h_;
  }
  void await_resume() const noexcept {}

  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { routines::waitSeconds(h, seconds); }
  void await_resume() const noexcept {}
};
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { routines::waitFrame(h); }
  void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { routines::waitEndOfFrame(h); }
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(std::coroutine_handle<> h) { routines::waitUntil(h, std::move(condition)); }
  void await_resume() const noexcept {}
};

// Waits `s` scaled seconds; resumes in the first frame at which they have passed (0 = next frame).
inline WaitSeconds seconds(float s) { return {s}; }
// Resumes in the next frame, after its per-frame hooks.
inline WaitFrame nextFrame() { return {}; }
// Resumes at the end of this frame, after the GUI.
inline WaitEndOfFrame endOfFrame() { return {}; }
// Resumes in the first frame at which the condition holds (checked once per frame).
inline WaitUntil until(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace engine
