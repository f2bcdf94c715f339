// Cost of one frame of navigation as the number of agents chasing one moving target grows, on a
// level-sized mesh (100 x 100 units with a grid of pillars).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_world.h"

namespace {

void BM_NavAgents(benchmark::State& state) {
  engine::Runtime rt;
  rt.clock().fixedDeltaTime = 0;
  engine::NavGeometry level;
  level.addBox({0, -0.5f, 0}, {50, 0.5f, 50});
  for (int x = -40; x <= 40; x += 20) {
    for (int z = -40; z <= 40; z += 20) {
      if (x != 0 || z != 0) level.addBox({static_cast<float>(x), 1.5f, static_cast<float>(z)}, {2, 1.5f, 2});
    }
  }
  auto& nav = rt.service<engine::NavWorld>();
  if (!nav.build(level)) {
    state.SkipWithError("no navigation mesh");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  auto& root = engine::SceneObject::create("enemies");
  std::vector<engine::NavAgent*> agents;
  for (int i = 0; i < n; ++i) {
    auto& o = engine::SceneObject::create("enemy", &root);
    const float x = -45 + 90.0f * static_cast<float>(i % side) / static_cast<float>(side);
    const float z = -45 + 90.0f * static_cast<float>(i / side) / static_cast<float>(side);
    o.transform().setPosition({x + 1.0f, 0, z + 1.0f});
    auto& a = o.addComponent<engine::NavAgent>();
    a.radius = 0.4f;
    a.speed = 3.5f;
    a.stoppingDistance = 1;
    agents.push_back(&a);
  }
  // The player runs round a circle; every agent is sent after it every frame, as the game does.
  float angle = 0;
  auto frame = [&] {
    angle += 0.01f;
    const engine::Vec3 target{30 * std::cos(angle), 0, 30 * std::sin(angle)};
    for (engine::NavAgent* a : agents) a->setDestination(target);
    rt.frame(1.0f / 60.0f);
  };
  for (int i = 0; i < 120; ++i) frame();  // paths planned, the chase under way
  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations() * n);  // agent updates per second; Time is per frame
}
BENCHMARK(BM_NavAgents)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
