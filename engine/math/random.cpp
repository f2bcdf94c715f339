/*
 * Maps the output of one shared generator to integers, floats and points, so a draw made anywhere
 * shifts the results of later ones. The generator is seeded with a fixed value on first use, so a
 * run that does not call seed repeats too.
 */
#include "engine/math/random.h"

namespace engine::random {
namespace {

// splitmix64 seeding a xoshiro256** generator: fast, well distributed and identical on every platform.
struct Generator {
  uint64_t s[4];
  void seed(uint64_t v) {
    for (auto& x : s) {
      // Stepping v gives the four words different values even for seed 0; from an all-zero state
      // next would return 0 for ever.
      v += 0x9e3779b97f4a7c15ULL;
      uint64_t z = v;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      x = z ^ (z >> 31);
    }
  }
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t next() {
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};

Generator& gen() {
  static Generator g = [] {
    Generator x{};
    x.seed(0x6772617665ULL);
    return x;
  }();
  return g;
}

}  // namespace

void seed(uint64_t value) { gen().seed(value); }

int range(int minInclusive, int maxExclusive) {
  // An empty range returns without a draw and leaves the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, as the distance between two ints can overflow int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(gen().next() % span));
}

int rangeInclusive(int min, int max) {
  if (max < min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int>(min + static_cast<int64_t>(gen().next() % span));
}

float value01() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(gen().next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float range(float min, float max) { return min + (max - min) * value01(); }

Vec3 insideUnitSphere() {
  for (;;) {
    const Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    // Points in the cube's corners are thrown away to keep the spread even. About 52% are kept, so
    // the number of draws used varies from call to call.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 insideUnitCircle() {
  for (;;) {
    const Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine::random
