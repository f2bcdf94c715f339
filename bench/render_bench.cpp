// Cost of building the draw list of Level1 as the horde grows (every zombie brings its renderers and
// its health bar's world-space canvas): what the window pays each frame before it draws.
#include <benchmark/benchmark.h>

#include "bench/horde_level.h"
#include "engine/core/runtime.h"
#include "engine/render/render_world.h"

namespace {

void BM_DrawListBuild(benchmark::State& state) {
  engine::Runtime rt;
  if (!bench::startHordeLevel(rt, state)) return;
  auto& render = rt.service<engine::RenderWorld>();
  size_t meshes = 0, ui = 0;
  for (auto _ : state) {
    const engine::DrawList& list = render.build(1280, 720);
    meshes = list.meshes.size();
    ui = list.ui.size();
    benchmark::DoNotOptimize(&list);
  }
  state.counters["meshes"] = static_cast<double>(meshes);
  state.counters["ui_items"] = static_cast<double>(ui);
}

BENCHMARK(BM_DrawListBuild)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
