/*
 * Emits particles from the object's transform and moves them in world space. play() and emit()
 * spawn at once, while simulate() advances by a time step: it ages and moves the living particles,
 * then emits what the rate owes. time_ and emitted_ describe the current loop and are reset
 * together, since the number due is counted from the loop's start. emitting_ ends with the
 * emission, but playing_ lasts until the final particles are gone, unless stop() or deactivation
 * clears both.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/fx/fx_world.h"

namespace engine {

GW_DEFINE_TYPE(ParticleSystem) {
  t.field("playOnStart", &ParticleSystem::playOnStart);
  t.field("looping", &ParticleSystem::looping);
  t.field("duration", &ParticleSystem::duration);
  t.field("startLifetime", &ParticleSystem::startLifetime);
  t.field("startSpeed", &ParticleSystem::startSpeed);
  t.field("startSize", &ParticleSystem::startSize);
  t.field("startColor", &ParticleSystem::startColor);
  t.field("gravityModifier", &ParticleSystem::gravityModifier);
  t.field("emissionRate", &ParticleSystem::emissionRate);
  t.field("burstCount", &ParticleSystem::burstCount);
  t.field("maxParticles", &ParticleSystem::maxParticles);
  t.field("coneAngle", &ParticleSystem::coneAngle);
  t.field("shapeRadius", &ParticleSystem::shapeRadius);
  t.method("Play", &ParticleSystem::play);
  t.method("Stop", &ParticleSystem::stop);
}

namespace {
constexpr Vec3 kGravity{0, -9.81f, 0};
double now() { return Runtime::current().clock().time; }
}  // namespace

void ParticleSystem::activated() {
  FxWorld::join(*this);
  if (playOnStart) play();
}

void ParticleSystem::deactivated() {
  FxWorld::leave(*this);
  clear();
  playing_ = emitting_ = false;
}

// Starts the loop over even when already playing; live particles stay and count against
// maxParticles.
void ParticleSystem::play() {
  if (!isActiveAndEnabled()) return;
  playing_ = emitting_ = true;
  time_ = 0;
  emitted_ = 0;
  spawn(burstCount, now());
}

void ParticleSystem::stop() { playing_ = emitting_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
  if (isActiveAndEnabled()) spawn(count, now());
}

float ParticleSystem::random01() {
  // Zero means not seeded yet. Seeding from the instance id gives different objects different
  // sequences.
  if (rng_ == 0) rng_ = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(object().instanceId() + 1);
  // splitmix64: a small generator of our own, so that effects never draw from the game's random source.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::spawn(int count, double bornAt) {
  const Transform& t = transform();
  const Vec3 origin = t.position();
  const Quat rotation = t.rotation();
  const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    // A uniform cosine between cosMax and 1 spreads directions evenly over the cone's cap; a
    // uniform angle would crowd them around the axis. An angle of 0 gives cosMax 1, so straight
    // ahead.
    const float cosTheta = 1 - random01() * (1 - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random01() * 6.2831853f;
    const Vec3 dir{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    // The square root keeps the disc evenly filled: a draw of 0.25 lands at half the radius, which
    // encloses a quarter of the area.
    const float r = shapeRadius * std::sqrt(random01());
    const float a = random01() * 6.2831853f;
    Particle p;
    p.position = origin + rotation * Vec3(r * std::cos(a), r * std::sin(a), 0);
    p.velocity = rotation * dir * startSpeed;
    p.birth = bornAt;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

// The rate's particles are counted from the start of the loop, so that rounding never loses one.
void ParticleSystem::emitUpTo(double loopTime, double now) {
  // The small offset lets a product such as 2.99999 count as 3.
  const int due = static_cast<int>(std::floor(emissionRate * loopTime + 1e-4));
  if (due > emitted_) spawn(due - emitted_, now);
  // Advances even when maxParticles cut the spawn short, so skipped particles are not made up
  // later.
  emitted_ = std::max(emitted_, due);
}

void ParticleSystem::simulate(double time, float dt) {
  // Age and move the particles born before now; those past their lifetime die.
  const Vec3 gravity = kGravity * gravityModifier;
  std::erase_if(particles_, [&](Particle& p) {
    p.age = static_cast<float>(time - p.birth);
    if (p.age >= p.lifetime - 1e-6f) return true;
    // A particle born between two steps moves only for the time it has lived: at age 0.01 in a
    // step of 0.02 it moves for 0.01.
    const float step = std::min(dt, p.age);
    p.position += p.velocity * step;
    p.velocity += gravity * step;
    return false;
  });

  if (emitting_) {
    time_ += dt;
    if (time_ >= duration) {
      // Emit the rest of the finished loop before the counters reset. At rate 10 and duration 5, a
      // time_ of 5.02 first completes 50 particles, then the new loop starts at 0.02.
      emitUpTo(duration, time);
      if (looping && duration > 0) {
        time_ = std::fmod(time_, static_cast<double>(duration));
        emitted_ = 0;
        spawn(burstCount, time);
      } else {
        emitting_ = false;
      }
    }
    if (emitting_) emitUpTo(time_, time);
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
