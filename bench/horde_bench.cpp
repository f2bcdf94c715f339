// Cost of one whole frame of Level1 (every hook, physics, navigation, animation, routines) as the horde
// grows: N zombies from the shipped template chase the player, who fires the assault rifle through
// its animation controller. Nobody dies, so that N holds for the whole run.
#include <benchmark/benchmark.h>

#include "bench/horde_level.h"
#include "engine/core/runtime.h"

namespace {

void BM_HordeFrame(benchmark::State& state) {
  engine::Runtime rt;
  if (!bench::startHordeLevel(rt, state)) return;
  for (auto _ : state) rt.frame(1.0f / 60.0f);
}

BENCHMARK(BM_HordeFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
