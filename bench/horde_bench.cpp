// Cost of one whole frame of Level1 (every hook, physics, navigation, animation, routines) as the horde
// grows: N zombies from the shipped template chase the player, who fires the assault rifle through
// its animation controller. Nobody dies, so that N holds for the whole run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/horde_level.h"
#include "engine/core/runtime.h"

namespace {

void BM_HordeFrame(benchmark::State& state) {
  engine::Runtime rt;
  const int n = static_cast<int>(state.range(0));
  std::string error;
  if (!bench::startHordeLevel(rt, n, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) rt.frame(1.0f / 60.0f);
  state.counters["zombies"] = static_cast<double>(n);
}

BENCHMARK(BM_HordeFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
