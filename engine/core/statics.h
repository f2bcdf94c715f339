#pragma once
// The game's statics (counters and flags shared across scenes) reset themselves, so that a test or a
// new run starts from their values at application start. A static is declared with its start value and
// registers its own reset there:
//
//   static inline engine::Static<int> gold{10};
//
// `statics::resetAll()` puts every one of them back to its start value.
#include <functional>
#include <type_traits>
#include <utility>

namespace engine::statics {

// Registers `reset` (and runs it once now); resetAll() runs every registered reset.
void addReset(std::function<void()> reset);
void resetAll();

}  // namespace engine::statics

namespace engine {

template <class T>
class Static {
 public:
  explicit Static(T start) : value_(start) {
    statics::addReset([this, start = std::move(start)] { value_ = start; });
  }
  Static(const Static&) = delete;
  Static& operator=(const Static&) = delete;

  Static& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }
  operator T&() { return value_; }
  operator const T&() const { return value_; }
  T& get() { return value_; }
  const T& get() const { return value_; }
  // For statics that hold a pointer or a handle: `Static<Ref<Manager>> instance{nullptr};` reads as
  // `instance->call()`, `*instance` and `if (!instance)`.
  T operator->() const { return value_; }
  decltype(auto) operator*() const { return *value_; }
  explicit operator bool() const requires std::is_class_v<T> { return static_cast<bool>(value_); }

  template <class U>
  Static& operator+=(const U& v) {
    value_ += v;
    return *this;
  }
  template <class U>
  Static& operator-=(const U& v) {
    value_ -= v;
    return *this;
  }
  T& operator++() { return ++value_; }
  T& operator--() { return --value_; }
  T operator++(int) { return value_++; }
  T operator--(int) { return value_--; }

 private:
  T value_;
};

}  // namespace engine
