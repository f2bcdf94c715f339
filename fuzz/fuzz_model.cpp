// Model files (.glb): any bytes are either refused with a reason or give a model whose every index is
// in range, which is then posed with each of its clips.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/fx/model_data.h"
#include "engine/fx/model_pose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("gw_fuzz_model_" + std::to_string(getpid()) + ".glb");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::ModelData model;
  std::string error;
  if (!engine::loadModelData(file, model, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  for (uint32_t i : model.indices) {
    if (i >= model.vertices.size()) __builtin_trap();
  }
  for (const engine::ModelVertex& v : model.vertices) {
    for (uint16_t j : v.joints) {
      if (!model.joints.empty() && j >= model.joints.size()) __builtin_trap();
    }
  }
  std::vector<engine::Mat4> joints;
  for (size_t c = 0; c < model.clips.size(); ++c) {
    const std::string& name = model.clips[c].name;
    for (float t : {0.0f, 0.5f, 1.5f}) {
      engine::poseJoints(model, engine::poseRequest(model, {name, t, true}, {name, t, false}, 0.5f), joints);
    }
  }
  return 0;
}
