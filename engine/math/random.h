#pragma once
// The game's random source: one seedable generator for the whole run, so that a seeded headless run
// repeats exactly.
#include <cstdint>

#include "engine/math/math.h"

namespace engine::random {

void seed(uint64_t value);
// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
int range(int minInclusive, int maxExclusive);
// Integer in [min, max], both included.
int rangeInclusive(int min, int max);
// Float in [min, max], both included.
float range(float min, float max);
float value01();
Vec3 insideUnitSphere();
Vec2 insideUnitCircle();

// A small generator of its own for what must not move the game's random sequence (a groan, the bot's
// aim wander): a seeded run plays the same with or without it.
class Stream {
 public:
  explicit Stream(uint32_t seed) : state_(seed) {}
  // A number in [0, 1).
  float value01() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }

 private:
  uint32_t state_;
};

}  // namespace engine::random
