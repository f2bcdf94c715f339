#pragma once
// The GPU copies of the models a scene draws (engine/fx/model.h). A model's file is read from the content
// folder the first time it is drawn and kept for the run; a file that fails to load is logged once, with
// the reason, and the model is then reported missing (its renderer falls back to its primitive shape).
// Needs the window's OpenGL context to be current.
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/fx/model_data.h"

namespace engine {
class Model;
}

namespace desktop {

struct GpuModel {
  engine::ModelData data;
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
  float radius = 0;  // of the sphere about the model's origin that holds its bind pose
};

class ModelCache {
 public:
  explicit ModelCache(std::filesystem::path contentDir) : dir_(std::move(contentDir)) {}
  ~ModelCache();
  ModelCache(const ModelCache&) = delete;
  ModelCache& operator=(const ModelCache&) = delete;

  // The model ready to draw, or null when its file does not load.
  const GpuModel* find(const engine::Model& model);

 private:
  std::filesystem::path dir_;
  std::unordered_map<const engine::Model*, std::unique_ptr<GpuModel>> models_;  // null: failed
};

}  // namespace desktop
