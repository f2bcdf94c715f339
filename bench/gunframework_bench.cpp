// Cost of the modular guns' shots as the scene grows: one ring-of-rays explosion among more and more
// practice targets, and taking an object from a pool of more and more copies that are all in use (the
// pool then takes back the one in use longest).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "game/game_types.h"
#include "game/gunframework/damage_zone.h"
#include "game/gunframework/damageable.h"
#include "game/gunframework/explosion_damage.h"
#include "game/gunframework/pooled_object.h"

namespace {

constexpr int kZoneLayer = 13;

void BM_ExplosionAmongTargets(benchmark::State& state) {
  registerAllTypes();
  engine::Runtime rt;
  const int targets = static_cast<int>(state.range(0));
  for (int i = 0; i < targets; ++i) {
    auto& t = engine::SceneObject::create("Target");
    t.transform().setPosition({static_cast<float>(i % 16) - 8, 0, static_cast<float>(i / 16) * 1.5f + 1});
    t.addComponent<Damageable>().maxHealth = 0;  // invincible: every run hits the same bodies
    auto& zone = engine::SceneObject::create("Body", &t);
    zone.setLayer(kZoneLayer);
    zone.addComponent<engine::BoxCollider>().size = {0.6f, 1.6f, 0.3f};
    zone.addComponent<DamageZone>();
  }
  auto& blast = engine::SceneObject::create("Blast");
  auto& explosion = blast.addComponent<ExplosionDamage>();
  explosion.damageLayer = engine::LayerMask::of(kZoneLayer);
  explosion.damage = 30;
  rt.frame(0.02f);
  engine::physics::syncTransforms();
  for (auto _ : state) benchmark::DoNotOptimize(explosion.Simulate());
  state.counters["targets"] = targets;
}
BENCHMARK(BM_ExplosionAmongTargets)->Arg(1)->Arg(16)->Arg(128)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_PoolAtItsCap(benchmark::State& state) {
  registerAllTypes();
  engine::Runtime rt;
  const int cap = static_cast<int>(state.range(0));
  auto root = engine::SceneObject::createDetached("Impact");
  root->addComponent<PooledObject>().poolCap = cap;
  engine::Template impact(std::move(root));
  ObjectPool pool(*impact.root().getComponent<PooledObject>());
  for (int i = 0; i < cap; ++i) pool.get();
  for (auto _ : state) benchmark::DoNotOptimize(pool.get());
  state.counters["copies"] = cap;
}
BENCHMARK(BM_PoolAtItsCap)->Arg(8)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
