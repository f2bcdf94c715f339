// Cost of physics queries as levels hold more colliders, and of a physics step as bodies move.
// A level with more colliders is a bigger level: props stand one per 4 square metres whatever their
// number, so that a ray or an overlap meets about as much near it at every size and the figures show
// what the number of colliders costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigid_body.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// The side of a square level holding `n` props.
float levelSize(int n) { return 20 * std::sqrt(static_cast<float>(n)); }

float uniform(uint32_t& state, float lo, float hi) {
  state = state * 1664525u + 1013904223u;
  return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// A level: a floor and `n` boxes and spheres scattered over it.
void scatter(int n, uint32_t seed) {
  const float side = levelSize(n);
  SceneObject& floor = SceneObject::create("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<engine::BoxCollider>().size = {side, 1, side};
  for (int i = 0; i < n; ++i) {
    SceneObject& o = SceneObject::create("Prop");
    o.transform().setPosition(
        {uniform(seed, -side / 2, side / 2), uniform(seed, 0, 6), uniform(seed, -side / 2, side / 2)});
    o.transform().setEulerAngles({0, uniform(seed, 0, 360), 0});
    if (i % 2) {
      o.addComponent<engine::BoxCollider>().size = {uniform(seed, 0.3f, 2), uniform(seed, 0.3f, 2),
                                                    uniform(seed, 0.3f, 2)};
    } else {
      o.addComponent<engine::SphereCollider>().radius = uniform(seed, 0.2f, 1);
    }
  }
}

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

// Rays as a frame casts them: from 16 shooters standing about the level, in every direction.
std::vector<Ray> rays(int n, uint32_t seed) {
  const float side = levelSize(n);
  std::vector<Vec3> shooters;
  for (int i = 0; i < 16; ++i)
    shooters.emplace_back(uniform(seed, -side / 2, side / 2), 1.6f, uniform(seed, -side / 2, side / 2));
  std::vector<Ray> out;
  for (int i = 0; i < 1024; ++i) {
    const Vec3 direction(uniform(seed, -1, 1), uniform(seed, -0.3f, 0.1f), uniform(seed, -1, 1));
    out.push_back({shooters[static_cast<size_t>(i) % shooters.size()], direction});
  }
  return out;
}

void BM_Raycast(benchmark::State& state) {
  engine::Runtime rt;
  scatter(static_cast<int>(state.range(0)), 7);
  const auto list = rays(static_cast<int>(state.range(0)), 11);
  engine::physics::raycast({0, 10, 0}, {0, -1, 0});  // builds the world
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = list[i++ & 1023];
    engine::RaycastHit hit;
    hits += engine::physics::raycast(r.origin, r.direction, &hit, 200) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(std::max<size_t>(i, 1));
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
  engine::Runtime rt;
  scatter(static_cast<int>(state.range(0)), 7);
  const auto list = rays(static_cast<int>(state.range(0)), 13);
  engine::physics::raycast({0, 10, 0}, {0, -1, 0});
  size_t i = 0, found = 0;
  for (auto _ : state) {
    const auto colliders = engine::physics::overlapSphere(list[i++ & 1023].origin, 3);
    found += colliders.size();
    benchmark::DoNotOptimize(colliders.data());
  }
  state.counters["colliders_found"] = static_cast<double>(found) / static_cast<double>(std::max<size_t>(i, 1));
}
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A step of a level that stands still: `n` static props and nothing moving, so that the figure is
// what the world pays per step for colliders that did not move.
void BM_StaticLevelStep(benchmark::State& state) {
  engine::Runtime rt;
  rt.clock().fixedDeltaTime = 0.02f;
  scatter(static_cast<int>(state.range(0)), 7);
  rt.frame(0.02f);
  for (auto _ : state) rt.frame(0.02f);  // one physics step
}
BENCHMARK(BM_StaticLevelStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// `n` bodies under gravity in a walled yard, kicked up again now and then so that they keep moving.
void BM_PhysicsStep(benchmark::State& state) {
  engine::Runtime rt;
  rt.clock().fixedDeltaTime = 0.02f;
  const int n = static_cast<int>(state.range(0));
  const float yard = n > 500 ? 40.0f : 15.0f;
  SceneObject& floor = SceneObject::create("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<engine::BoxCollider>().size = {yard + 2, 1, yard + 2};
  for (int side = 0; side < 4; ++side) {
    SceneObject& wall = SceneObject::create("Wall");
    const float at = (yard + 1) / 2;
    wall.transform().setPosition(side < 2 ? Vec3(side ? at : -at, 2, 0) : Vec3(0, 2, side == 3 ? at : -at));
    wall.addComponent<engine::BoxCollider>().size = side < 2 ? Vec3(1, 4, yard + 2) : Vec3(yard + 2, 4, 1);
  }
  uint32_t seed = 5;
  std::vector<engine::RigidBody*> bodies;
  for (int i = 0; i < n; ++i) {
    SceneObject& o = SceneObject::create("Body");
    o.transform().setPosition(
        {uniform(seed, -yard / 2, yard / 2), uniform(seed, 0.5f, 8), uniform(seed, -yard / 2, yard / 2)});
    if (i % 2) {
      o.addComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    } else {
      o.addComponent<engine::SphereCollider>().radius = 0.3f;
    }
    bodies.push_back(&o.addComponent<engine::RigidBody>());
  }
  auto kick = [&] {
    for (engine::RigidBody* b : bodies)
      b->setVelocity({uniform(seed, -3, 3), uniform(seed, 2, 6), uniform(seed, -3, 3)});
  };
  rt.frame(0.02f);
  kick();
  int steps = 0;
  for (auto _ : state) {
    if (++steps % 50 == 0) {
      state.PauseTiming();
      kick();
      state.ResumeTiming();
    }
    rt.frame(0.02f);  // one physics step
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
