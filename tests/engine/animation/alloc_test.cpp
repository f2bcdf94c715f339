// Steady-state animation updates allocate nothing, however many events fire.
#include <atomic>
#include <cstdlib>
#include <new>

#include "animation_fixture.h"

namespace {
std::atomic<long> allocations{0};
}

// Every replaceable form that plain new and delete pair with counts and goes to malloc.
namespace {
void* counted(std::size_t size) {
  ++allocations;
  return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace animtest {
namespace {

TEST_F(AnimationTest, FiringEventsAllocatesNothing) {
  auto& a = weapon(1.0f / 32);  // two shots per 1/16 s frame
  engine::AnimationLayer kick;
  kick.name = "Kick";
  kick.states = {
      state("Kick", &clip(0.25f, true, {event(0.1f, "AddAmmo")},
                          {track("", engine::TrackProperty::Position, engine::Curve::linear(0, 0, 0.25f, 1))}))};
  a.layers.push_back(kick);
  engine::AnimationController& anim = rig(a);
  anim.setBool("Fire", true);
  receiver->calls.reserve(1000);
  frames(2, 1.0f / 16);  // warm-up: the runtime's lists and the first receiver calls
  const long before = allocations.load();
  frames(16, 1.0f / 16);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(receiver->count("Fire"), 37);    // 0, 1/32, ... 18/16 s
  EXPECT_EQ(receiver->count("AddAmmo"), 5);  // 0.1, 0.35, 0.6, 0.85, 1.1
}

}  // namespace
}  // namespace animtest
