// Cost of posing skinned zombies on the CPU each frame (the joint matrices the window sends to the
// skinning shader), as the horde grows: every zombie runs its clip blended from another.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/fx/model_data.h"
#include "engine/fx/model_pose.h"

namespace {

void BM_PoseZombies(benchmark::State& state) {
  const char* dir = std::getenv("GW_CONTENT_DIR");
  engine::ModelData model;
  std::string error;
  if (!engine::loadModelData(std::string(dir && *dir ? dir : "content") + "/models/zombie.glb", model, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto zombies = static_cast<int>(state.range(0));
  std::vector<engine::Mat4> joints;
  float t = 0;
  for (auto _ : state) {
    for (int i = 0; i < zombies; ++i) {
      const float phase = t + static_cast<float>(i) * 0.37f;
      engine::poseJoints(model, engine::poseRequest(model, {"Run", phase, true}, {"Attack", phase, true}, 0.5f),
                         joints);
      benchmark::DoNotOptimize(joints.data());
    }
    t += 0.016f;
  }
  state.counters["joints"] = static_cast<double>(model.joints.size());
}

BENCHMARK(BM_PoseZombies)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
