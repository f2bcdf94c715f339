#pragma once
// Generation-checked handles. Every scene object, component and transform owns a slot in one table;
// when it is destroyed its slot's generation moves on, so every Ref to it reads as null from then on.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Tracked {
 public:
  Tracked();
  ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  uint32_t handleSlot() const { return slot_; }
  uint32_t handleGeneration() const { return generation_; }
  // Inline: every Ref read asks, thousands of times a frame.
  static bool isAlive(uint32_t slot, uint32_t generation) {
    return slot != 0 && slot < slotCount_ && generations_[slot] == generation;
  }

 private:
  // The handle table's generations, republished whenever the table grows.
  inline static const uint32_t* generations_ = nullptr;
  inline static size_t slotCount_ = 0;

  uint32_t slot_;
  uint32_t generation_;
};

// Reports a dereferenced null reference, naming the type it was to reach, and aborts: a bug, never
// undefined behaviour.
[[noreturn]] void nullRefFailure(const std::type_info& target);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
  Ref(T* target) { reset(target); }   // NOLINT(google-explicit-constructor)
  Ref(T& target) { reset(&target); }  // NOLINT(google-explicit-constructor)
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
    reset(other.get());
  }

  void reset(T* target = nullptr) {
    ptr_ = target;
    if (target) {
      const Tracked& t = *target;
      slot_ = t.handleSlot();
      generation_ = t.handleGeneration();
    }
  }

  T* get() const { return ptr_ && Tracked::isAlive(slot_, generation_) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* checked() const {
    T* p = get();
    if (!p) nullRefFailure(typeid(T));
    return p;
  }

  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
