// Cost of the player's files: a preference-store save with nothing to write (a live gold label saves
// on every frame) against one that writes, and the data-asset file format as the asset grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/builder.h"
#include "engine/persist/asset_json.h"
#include "engine/persist/data_asset.h"
#include "engine/persist/nrbf.h"
#include "engine/persist/preference_store.h"

namespace {

// One field of each plain kind plus a list. The benchmarks vary only the length of bars, so
// differences between their sizes come from the list, while the other four fields are a fixed
// cost.
struct BenchGun : engine::DataAsset {
  GW_REFLECT(BenchGun);
  std::string name = "Assault rifle";
  int Damage = 10;
  float Reload = 0.3f;
  bool Buy = false;
  std::vector<float> bars;
};
GW_DEFINE_TYPE(BenchGun) {
  t.base<engine::DataAsset>();
  t.field("name", &BenchGun::name);
  t.field("Damage", &BenchGun::Damage);
  t.field("Reload", &BenchGun::Reload);
  t.field("Buy", &BenchGun::Buy);
  t.field("bars", &BenchGun::bars);
}

// Gives each benchmark run its own directory. Declare it before the store that uses it: locals are
// destroyed in reverse order, so the store goes first and the directory is removed after it.
struct ScratchStore {
  std::filesystem::path dir;
  ScratchStore() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "gw-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~ScratchStore() { std::filesystem::remove_all(dir); }
};

void BM_StoreSaveUnchanged(benchmark::State& state) {
  ScratchStore scratch;
  engine::PreferenceStore store(scratch.dir / "preferences.sqlite3");
  store.setInt("Gold", 10);
  // This untimed save puts 10 on disk, so the loop sets a value that is already stored.
  store.save();
  for (auto _ : state) {
    store.setInt("Gold", 10);
    benchmark::DoNotOptimize(store.save());
  }
}
BENCHMARK(BM_StoreSaveUnchanged);

void BM_StoreSaveChanged(benchmark::State& state) {
  ScratchStore scratch;
  engine::PreferenceStore store(scratch.dir / "preferences.sqlite3");
  int gold = 0;
  for (auto _ : state) {
    // The pre-increment gives 1, 2, 3 and so on, so no iteration repeats the value before it.
    store.setInt("Gold", ++gold);
    benchmark::DoNotOptimize(store.save());
  }
}
BENCHMARK(BM_StoreSaveChanged)->Unit(benchmark::kMicrosecond);

BenchGun gunWithBars(int64_t bars) {
  BenchGun gun;
  gun.bars.assign(static_cast<size_t>(bars), 0.125f);
  return gun;
}

void BM_AssetFileWrite(benchmark::State& state) {
  const BenchGun gun = gunWithBars(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    // The timing covers both layers: the asset to JSON text, then that text into the NRBF stream.
    const std::string stream = engine::nrbf::writeString(engine::writeAssetJson(BenchGun::typeInfo(), &gun));
    bytes += stream.size();
    benchmark::DoNotOptimize(stream.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_AssetFileWrite)->Arg(0)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AssetFileRead(benchmark::State& state) {
  const BenchGun source = gunWithBars(state.range(0));
  // Encoded once outside the loop, so only decoding is timed. Every pass reads the same bytes,
  // which is why the total below is iterations times stream size.
  const std::string stream = engine::nrbf::writeString(engine::writeAssetJson(BenchGun::typeInfo(), &source));
  BenchGun gun;
  for (auto _ : state) {
    auto text = engine::nrbf::readString(stream);
    benchmark::DoNotOptimize(engine::readAssetJson(BenchGun::typeInfo(), &gun, text.value()).ok());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_AssetFileRead)->Arg(0)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
