// Cost of simulating particles per frame as the number of live particles grows.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"

namespace {

void BM_ParticleFrame(benchmark::State& state) {
  engine::Runtime rt;
  rt.clock().fixedDeltaTime = 0;
  const auto systems = static_cast<int>(state.range(0));
  // Serves as the emission rate too: 100 births a second with a lifetime of one second keep 100
  // alive. Another lifetime would make the particle count below wrong.
  const int perSystem = 100;
  for (int i = 0; i < systems; ++i) {
    auto& ps = engine::SceneObject::create("fx").addComponent<engine::ParticleSystem>();
    ps.startLifetime = 1;
    ps.emissionRate = perSystem;  // 100 live particles per system at steady state
    ps.gravityModifier = 1;
  }
  // 120 frames are two seconds, twice the lifetime, so births and deaths balance before timing
  // starts.
  for (int f = 0; f < 120; ++f) rt.frame(1.0f / 60.0f);
  for (auto _ : state) rt.frame(1.0f / 60.0f);
  // Worked out from the settings rather than counted: 10 systems stand for 1000 particles.
  const double particles = static_cast<double>(systems) * perSystem;
  state.counters["particles"] = particles;
  state.counters["ns_per_particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * particles,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
