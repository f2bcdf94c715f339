// Cost of the frame loop's hook dispatch and of timed routines as the scene grows.
#include <benchmark/benchmark.h>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

// The hook does next to nothing, so the time measured is mostly that of reaching it.
struct Ticker : engine::Component {
  int ticks = 0;
  void frame() override { ++ticks; }
};

// Overrides no hook; these fill the scene beside the tickers to show whether mere presence costs
// time.
struct Idle : engine::Component {};

void BM_FrameDispatch(benchmark::State& state) {
  engine::Runtime rt;
  rt.clock().fixedDeltaTime = 0;  // per-frame hooks only
  const auto n = static_cast<int>(state.range(0));
  auto& root = engine::SceneObject::create("root");
  for (int i = 0; i < n; ++i) engine::SceneObject::create("t", &root).addComponent<Ticker>();
  // Components without per-frame hooks cost nothing per frame.
  for (int i = 0; i < n; ++i) engine::SceneObject::create("i", &root).addComponent<Idle>();
  // One frame outside the timing, so that work done only once for new components does not count.
  rt.frame(0.016f);
  for (auto _ : state) rt.frame(0.016f);
  // Only the n tickers are counted although the scene holds 2n components; any cost of the idle
  // ones would therefore show up as a higher figure per ticker.
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Suspends exactly once, so one start and one resume take it to its end.
engine::Routine oneWait() { co_await engine::nextFrame(); }

struct Starter : engine::Component {};

void BM_RoutineStartResume(benchmark::State& state) {
  engine::Runtime rt;
  rt.clock().fixedDeltaTime = 0;
  const auto n = static_cast<int>(state.range(0));
  auto& root = engine::SceneObject::create("root");
  std::vector<Starter*> hosts;
  for (int i = 0; i < n; ++i) hosts.push_back(&engine::SceneObject::create("h", &root).addComponent<Starter>());
  for (auto _ : state) {
    // The frame must follow the starts within the same iteration: without it the suspended
    // routines would pile up from one iteration to the next.
    for (Starter* h : hosts) h->startRoutine(oneWait());
    rt.frame(0.016f);  // resumes and finishes every routine
  }
  state.SetItemsProcessed(state.iterations() * n);
  // Covers start, resume and finish together: 1000 routines in 100 µs come out as 100n each.
  state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineStartResume)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
