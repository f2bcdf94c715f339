// Cost of finding the widget under the pointer, and of a frame with the pointer held, as the UI grows.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/fx/screen.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_types.h"

namespace {

// A canvas of `n` buttons in a grid of panels, four levels deep, covering the screen.
void buildUi(int n) {
  auto& root = engine::SceneObject::create("Canvas");
  root.addComponent<engine::Canvas>();
  const int perPanel = 16;
  for (int p = 0; p * perPanel < n; ++p) {
    auto& panel = engine::SceneObject::create("Panel", &root);
    auto& pr = panel.addComponent<engine::UiRect>();
    pr.anchorMin = {0, 0};
    pr.anchorMax = {1, 1};
    pr.sizeDelta = {0, 0};
    for (int i = 0; i < perPanel && p * perPanel + i < n; ++i) {
      auto& b = engine::SceneObject::create("Button", &panel);
      auto& r = b.addComponent<engine::UiRect>();
      const int k = p * perPanel + i;
      r.anchorMin = r.anchorMax = r.pivot = {0, 0};
      r.anchoredPosition = {static_cast<float>((k * 37) % 1200), static_cast<float>((k * 53) % 680)};
      r.sizeDelta = {80, 40};
      b.addComponent<engine::Image>();
      b.addComponent<engine::Button>();
    }
  }
}

void BM_PointerRaycast(benchmark::State& state) {
  engine::Runtime rt;
  engine::startUiServices(rt);
  const auto n = static_cast<int>(state.range(0));
  buildUi(n);
  auto& router = rt.service<engine::PointerRouter>();
  float x = 0;
  for (auto _ : state) {
    x = x > 1270 ? 0 : x + 7.3f;
    benchmark::DoNotOptimize(router.raycast({x, 360}));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["ns_per_widget"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PointerRaycast)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Frames with two fingers held (no new press): routing costs nothing per widget.
void BM_FrameWithHeldTouches(benchmark::State& state) {
  engine::Runtime rt;
  rt.clock().fixedDeltaTime = 0;
  engine::startUiServices(rt);
  auto& script = rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  buildUi(static_cast<int>(state.range(0)));
  script.setTouch(0, {100, 100});
  script.setTouch(1, {900, 300});
  rt.frame(0.016f);
  for (auto _ : state) rt.frame(0.016f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithHeldTouches)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
