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

}  // namespace engine::random
