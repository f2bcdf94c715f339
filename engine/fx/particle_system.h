#pragma once
// Particle systems as state: particles are born at the emitter (inside a cone around its forward axis),
// fly in a straight line under an optional share of gravity and die after their lifetime of scaled
// time. They are simulated in the systems phase, in world space.
//  - play() starts emission (and the burst); stop() ends it and lets the live particles finish;
//    emit(n) adds n particles at once, playing or not.
//  - With `playOnStart` a system plays whenever its object is activated; deactivation clears it.
//  - A system that does not loop emits for `duration` seconds and stops playing once its last
//    particle has died.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class FxWorld;

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  double birth = 0;  // game time at emission
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color = colors::white;
};

class ParticleSystem : public Component {
 public:
  GW_REFLECT(ParticleSystem);

  bool playOnStart = true;
  bool looping = true;
  float duration = 5;
  float startLifetime = 1;
  float startSpeed = 5;
  float startSize = 0.1f;
  Color startColor = colors::white;
  float gravityModifier = 0;  // share of the world's gravity (0, -9.81, 0)
  float emissionRate = 10;    // particles per second while playing
  int burstCount = 0;         // particles emitted at once when play starts (and each loop)
  int maxParticles = 1000;
  float coneAngle = 25;   // half angle, degrees, around the emitter's forward axis
  float shapeRadius = 0;  // emission disc radius

  void play();
  void stop();
  void clear();
  void emit(int count = 1);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return static_cast<float>(time_); }  // playback time in the current loop

  void activated() override;
  void deactivated() override;

 private:
  friend class FxWorld;
  void simulate(double now, float dt);
  void spawn(int count, double now);
  void emitUpTo(double loopTime, double now);
  float random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  double time_ = 0;  // playback time in the current loop
  int emitted_ = 0;  // particles the rate has emitted in the current loop
  uint64_t rng_ = 0;
};

}  // namespace engine
