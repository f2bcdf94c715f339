// Cost of animation controllers per controller and frame, as the number of controllers grows. Each
// runs a looping clip whose events call a method by name (a fire loop), so that events fire every
// frame across the set; updates allocate nothing per event.
#include <benchmark/benchmark.h>

#include <deque>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

// Both event methods raise the same counter, so `shots` is the number of events received,
// whichever method they named.
struct Shooter : engine::Component {
  GW_REFLECT(Shooter);
  long shots = 0;
  void Fire() { ++shots; }
  void Eject() { ++shots; }
};
// The clip's events find their methods through these strings, so they must match the names given
// to the events below.
GW_DEFINE_TYPE(Shooter) {
  t.method("Fire", &Shooter::Fire);
  t.method("Eject", &Shooter::Eject);
}

void BM_AnimationEvents(benchmark::State& state) {
  engine::Runtime rt;
  rt.clock().fixedDeltaTime = 0;
  engine::AnimationClip fire;
  // At 1/60 s a frame the loop lasts six frames and fires two events, so a controller receives one
  // about every third frame: 1000 controllers give some 333 events a frame.
  fire.length = 0.1f;
  fire.loop = true;
  fire.events.resize(2);
  fire.events[0].time = 0;
  fire.events[0].method = "Fire";
  fire.events[1].time = 0.05f;
  fire.events[1].method = "Eject";
  engine::AnimationClip idle;
  idle.length = 2;
  idle.loop = true;
  engine::AnimationControllerAsset asset;
  asset.parameters.push_back({"Fire", engine::ParameterType::Bool, 1});
  engine::AnimationLayer layer;
  layer.states.resize(2);
  layer.states[0].name = "Fire";
  layer.states[0].clip = &fire;
  layer.states[1].name = "Idle";
  layer.states[1].clip = &idle;
  layer.transitions.resize(1);
  layer.transitions[0].from = "Fire";
  layer.transitions[0].to = "Idle";
  // The parameter starts at 1 and nothing lowers it, so this condition has to be tested but does
  // not hold, and the controllers stay in the firing state.
  layer.transitions[0].conditions.push_back({"Fire", engine::ConditionMode::IfNot, 0});
  asset.layers.push_back(layer);

  const auto n = static_cast<int>(state.range(0));
  auto& root = engine::SceneObject::create("root");
  std::vector<Shooter*> shooters;
  for (int i = 0; i < n; ++i) {
    auto& o = engine::SceneObject::create("gun", &root);
    shooters.push_back(&o.addComponent<Shooter>());
    o.addComponent<engine::AnimationController>().setController(&asset);
    // A frame after every seventh controller starts the next group 1/600 s later, a sixtieth of
    // the loop, so 420 controllers cover a whole loop. Started together, they would all fire in
    // the same frames.
    if (i % 7 == 0) rt.frame(1.0f / 600);  // spread the loops' phases
  }
  rt.frame(1.0f / 60);
  long before = 0;
  // The frames run while setting up have fired events already; their count is taken here and
  // subtracted at the end.
  for (const Shooter* s : shooters) before += s->shots;
  for (auto _ : state) rt.frame(1.0f / 60);
  long after = 0;
  for (const Shooter* s : shooters) after += s->shots;
  const double frames = static_cast<double>(state.iterations());
  // The rate divides by the measured time and the inversion turns it over, leaving seconds per
  // controller and frame: 1000 controllers taking 50 µs a frame come out as 50n.
  state.counters["ns_per_controller"] =
      benchmark::Counter(frames * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["events_per_frame"] = static_cast<double>(after - before) / frames;
}
BENCHMARK(BM_AnimationEvents)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
