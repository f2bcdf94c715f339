// Cost of building a scene from its file as it grows: objects with a component whose fields hold
// numbers, a list and references to other objects, and copies of a template.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/core/builder.h"
#include "engine/core/scene.h"

namespace {

struct BenchSpawner : engine::Component {
  GW_REFLECT(BenchSpawner);
  int count = 0;
  float rate = 1;
  std::vector<float> weights;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<BenchSpawner> next;
};
GW_DEFINE_TYPE(BenchSpawner) {
  t.field("count", &BenchSpawner::count);
  t.field("rate", &BenchSpawner::rate);
  t.field("weights", &BenchSpawner::weights);
  t.field("target", &BenchSpawner::target);
  t.field("next", &BenchSpawner::next);
}

// The temporary stream closes at the end of its statement, so the file is complete on disk before
// the library reads it.
void put(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

void BM_SceneLoad(benchmark::State& state) {
  engine::registerType<BenchSpawner>();
  std::string pattern = (std::filesystem::temp_directory_path() / "gw-bench-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, which is why it needs the string's own
  // writable buffer.
  const std::filesystem::path dir = mkdtemp(pattern.data());
  put(dir / "project.json", R"({"scenes": ["Big"]})");
  put(dir / "templates/Enemy.json", R"({"components": [{"type": "BenchSpawner", "fields": {"target": "Body"}}],
                                        "children": [{"name": "Body"}, {"name": "Head"}]})");
  const auto n = state.range(0);
  std::string objects;
  for (int64_t i = 0; i < n; ++i) {
    // The names form a ring: with n = 100, O0 points to O1 and O99 back to O0. Every reference has
    // a target, and all but the last point to an object that comes later in the file, so they
    // can't be resolved while reading straight through.
    const std::string name = "O" + std::to_string(i), next = "O" + std::to_string((i + 1) % n);
    if (i) objects += ",";
    // Odd entries are template copies with an override, even ones are written out in full, so both
    // ways of building an object weigh equally in the time.
    if (i % 2) {
      objects += R"({"template": "Enemy", "name": ")" + name +
                 R"(", "overrides": [{"component": "BenchSpawner", "fields": {"next": ")" + next + R"("}}]})";
    } else {
      objects +=
          R"({"name": ")" + name +
          R"(", "transform": {"position": [1, 2, 3]}, "components": [{"type": "BenchSpawner", "fields": {"count": 3, "rate": 0.5, "weights": [1, 2, 3], "target": ")" +
          next + R"(", "next": ")" + next + R"("}}], "children": [{"name": "Child"}]})";
    }
  }
  put(dir / "scenes/Big.json", R"({"objects": [)" + objects + "]}");
  // Built once, outside the timed loop: the figure covers repeated loads from one open library,
  // without the cost of writing the files or opening the project.
  engine::ContentLibrary library(dir);
  std::vector<std::string> errors;
  for (auto _ : state) {
    auto scene = library.loadScene("Big", errors);
    if (!scene) state.SkipWithError(errors.empty() ? "scene did not load" : errors.front().c_str());
    benchmark::DoNotOptimize(scene.get());
  }
  // Counts the entries of the scene file, not the objects built from them. A template copy brings
  // two children and a plain entry one, so 100 entries make 250 objects.
  state.SetItemsProcessed(state.iterations() * n);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneLoad)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
