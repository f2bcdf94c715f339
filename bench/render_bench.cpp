// Cost of building the draw list of Level1 as the horde grows (every zombie brings its renderers and
// its health bar's world-space canvas): what the window pays each frame before it draws.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/horde_level.h"
#include "engine/core/runtime.h"
#include "engine/render/render_world.h"

namespace {

void BM_DrawListBuild(benchmark::State& state) {
  engine::Runtime rt;
  const int n = static_cast<int>(state.range(0));
  std::string error;
  if (!bench::startHordeLevel(rt, n, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto& render = rt.service<engine::RenderWorld>();
  size_t meshes = 0, ui = 0;
  for (auto _ : state) {
    const engine::DrawList& list = render.build(1280, 720);
    meshes = list.meshes.size();
    ui = list.ui.size();
    benchmark::DoNotOptimize(&list);
  }
  state.counters["zombies"] = static_cast<double>(n);
  state.counters["meshes"] = static_cast<double>(meshes);
  state.counters["ui_items"] = static_cast<double>(ui);
}

BENCHMARK(BM_DrawListBuild)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
