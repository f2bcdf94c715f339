// Particle systems: live counts over time, lifetimes, play, stop and emit.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"
#include "support/engine_test.h"

namespace {

// Settings for one system, and the live counts expected at chosen moments. checkTimes must ascend,
// since the clock only moves forward, and counts needs an entry for each of them.
struct CountCase {
  const char* name;
  float rate, lifetime, duration;
  bool looping;
  int burst;
  int emitAtStart;                // emit(n) right after creation
  std::vector<float> checkTimes;  // seconds after the start
  std::vector<int> counts;        // live particles at those times
};

class ParticleCounts : public gwtest::EngineTest, public ::testing::WithParamInterface<CountCase> {};

// Runs the system in frames of 0.1 s and stops at each check time to compare the count.
TEST_P(ParticleCounts, FollowEmissionAndLifetimes) {
  const CountCase& c = GetParam();
  rt.clock().fixedDeltaTime = 0;
  auto& ps = engine::SceneObject::create("fx").addComponent<engine::ParticleSystem>();
  ps.emissionRate = c.rate;
  ps.startLifetime = c.lifetime;
  ps.duration = c.duration;
  ps.looping = c.looping;
  ps.burstCount = c.burst;
  // Adding the component has already started the system with its defaults, as the play-on-start
  // test below shows. play() therefore comes after the fields, so that the case's burst and
  // duration are in place when it runs.
  ps.play();
  ps.emit(c.emitAtStart);
  const float dt = 0.1f;
  float t = 0;
  for (size_t i = 0; i < c.checkTimes.size(); ++i) {
    // The sum of 0.1f steps is not exact, so the slack stops a total just short of the check time
    // from costing an extra frame. A check at 0 runs no frame and sees what emit() made at once.
    while (t < c.checkTimes[i] - 1e-4f) {
      rt.frame(dt);
      t += dt;
    }
    EXPECT_EQ(ps.particleCount(), c.counts[i]) << "at " << c.checkTimes[i] << " s";
    // A particle is gone as soon as its age reaches its lifetime, which is why the burst of 8
    // already counts 0 at 1.0 s.
    for (const auto& p : ps.particles()) EXPECT_LT(p.age, p.lifetime);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Systems, ParticleCounts,
    ::testing::Values(
        // 10 per second, each living 0.5 s: the count settles at 5.
        CountCase{
            "SteadyStateIsRateTimesLifetime", 10, 0.5f, 5, true, 0, 0, {0.1f, 0.3f, 0.5f, 1.0f, 2.0f}, {1, 3, 5, 5, 5}},
        // A burst of 8 lives exactly its lifetime.
        CountCase{"BurstDiesAfterItsLifetime", 0, 1, 5, true, 8, 0, {0.5f, 0.9f, 1.0f, 1.5f}, {8, 8, 0, 0}},
        // emit(3) without any rate.
        CountCase{"EmittedParticlesLiveTheirLifetime", 0, 0.3f, 5, true, 0, 3, {0.0f, 0.2f, 0.3f}, {3, 3, 0}},
        // A one-shot of 1 s at 10/s stops emitting; its particles die 0.5 s later.
        CountCase{"OneShotEndsAfterItsDuration", 10, 0.5f, 1, false, 0, 0, {1.0f, 1.2f, 1.6f}, {5, 3, 0}},
        // Max particles caps the live count.
        CountCase{"CountNeverPassesMaxParticles", 0, 10, 5, true, 2000, 0, {0.1f}, {1000}}),
    [](const auto& info) { return std::string(info.param.name); });

using ParticleTest = gwtest::EngineTest;

TEST_F(ParticleTest, PlayOnStartPlaysOnEachActivationAndDeactivationClears) {
  auto& obj = engine::SceneObject::create("fx");
  auto& ps = obj.addComponent<engine::ParticleSystem>();
  EXPECT_TRUE(ps.isPlaying());
  frames(6, 0.1f);
  EXPECT_GT(ps.particleCount(), 0);
  // Deactivation differs from stop(): the live particles vanish at once instead of finishing their
  // lifetimes.
  obj.setActive(false);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  obj.setActive(true);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesFinish) {
  rt.clock().fixedDeltaTime = 0;
  auto& ps = engine::SceneObject::create("fx").addComponent<engine::ParticleSystem>();
  ps.startLifetime = 0.5f;
  frames(5, 0.1f);
  const int live = ps.particleCount();
  ASSERT_GT(live, 0);
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  rt.frame(0.1f);
  // One particle reaches 0.5 s in this frame and none replaces it. Had emission gone on, the count
  // would have stayed level.
  EXPECT_EQ(ps.particleCount(), live - 1);
  // Five more frames make up another 0.5 s, enough for the youngest particle to expire.
  frames(5, 0.1f);
  EXPECT_EQ(ps.particleCount(), 0);
}

// Removes all randomness of direction so that one particle's path can be worked out by hand.
TEST_F(ParticleTest, ParticlesLeaveAlongTheEmitterForwardAxisAndFall) {
  rt.clock().fixedDeltaTime = 0;
  auto& obj = engine::SceneObject::create("fx");
  obj.transform().setPosition({1, 2, 3});
  obj.transform().setEulerAngles({0, 90, 0});  // forward = +x
  auto& ps = obj.addComponent<engine::ParticleSystem>();
  // Ends the emission that began with addComponent, so that the particle from emit(1) is the one
  // at index 0. emit() still works on a stopped system.
  ps.stop();
  ps.coneAngle = 0;
  ps.startSpeed = 2;
  ps.gravityModifier = 1;
  ps.emit(1);
  EXPECT_EQ(ps.particles()[0].position, engine::Vec3(1, 2, 3));
  // Half a second at speed 2 along +x takes x from 1 to 2 and leaves z at 3. Gravity gives a
  // vertical speed of -9.81 * 0.5 = -4.905.
  frames(2, 0.25f);
  const engine::Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.position.x, 2.0f, 1e-4f);
  EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
}

// Unlike a stopped system, an inactive one ignores emit(), so no particles wait to appear on
// reactivation.
TEST_F(ParticleTest, EmitOnAnInactiveSystemDoesNothing) {
  auto& obj = engine::SceneObject::create("fx");
  auto& ps = obj.addComponent<engine::ParticleSystem>();
  obj.setActive(false);
  ps.emit(5);
  EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
