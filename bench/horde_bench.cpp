// Cost of one whole frame of Level1 (every hook, physics, navigation, animation, routines) as the horde
// grows: N zombies from the shipped template chase the player, who fires the assault rifle through
// its animation controller. Nobody dies, so that N holds for the whole run; from 2,000 zombies up the
// arena grows with the horde (bench/horde_level.h).
#include <benchmark/benchmark.h>

#include "bench/horde_level.h"
#include "engine/core/runtime.h"

namespace {

// Frames measured: a fixed number, so that every run sees the horde at the same stage of its chase.
constexpr int kFrames = 300;

void BM_HordeFrame(benchmark::State& state) {
  engine::Runtime rt;
  if (!bench::startHordeLevel(rt, state)) return;
  for (auto _ : state) rt.frame(1.0f / 60.0f);
  // Time per zombie and frame.
  state.counters["per_zombie"] =
      benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_HordeFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
