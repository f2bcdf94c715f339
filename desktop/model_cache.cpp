/*
 * Loads models on first use and keeps them as OpenGL buffers. find() looks a model up by address,
 * and on a miss it loads the data and passes it to upload(), which fills one vertex array with its
 * two buffers. The result, or null after a failure, stays in the map until the cache is destroyed.
 */
#include "desktop/model_cache.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/gl_api.h"
#include "engine/core/log.h"
#include "engine/fx/model.h"

namespace desktop {
namespace {

std::unique_ptr<GpuModel> upload(engine::ModelData data) {
  auto g = std::make_unique<GpuModel>();
  // From here on the data is read through g->data, as the parameter has been moved from. The
  // GpuModel keeps this copy after the upload.
  g->data = std::move(data);
  const engine::ModelData& d = g->data;
  glGenVertexArrays(1, &g->vao);
  glGenBuffers(1, &g->vbo);
  glGenBuffers(1, &g->ebo);
  glBindVertexArray(g->vao);
  glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(engine::ModelVertex)),
               d.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be made while the array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
               GL_STATIC_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(engine::ModelVertex));
  // With a buffer bound, OpenGL takes this pointer argument as a byte offset into it.
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(engine::ModelVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(engine::ModelVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(engine::ModelVertex, color)));
  // Joint indices reach the shader as floats (exact up to 2^24), which every GLSL version reads alike.
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_FALSE, stride, at(offsetof(engine::ModelVertex, joints)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(engine::ModelVertex, weights)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(engine::ModelVertex, glow)));
  glBindVertexArray(0);
  g->indexCount = static_cast<int>(d.indices.size());
  // The farthest vertex from the origin sets the radius: one at (3, 4, 0) makes it at least 5. A
  // model without vertices keeps 0.
  for (const engine::ModelVertex& v : d.vertices)
    g->radius = std::max(g->radius, glm::length(glm::make_vec3(v.position)));
  return g;
}

}  // namespace

// The OpenGL context must still be current here. Entries of models that failed to load are null
// and hold nothing to delete.
ModelCache::~ModelCache() {
  for (auto& [model, g] : models_) {
    if (!g) continue;
    glDeleteVertexArrays(1, &g->vao);
    glDeleteBuffers(1, &g->vbo);
    glDeleteBuffers(1, &g->ebo);
  }
}

// The key is the model's address, so a model must outlive its entry: another one created later at
// the same address would get the old buffers.
const GpuModel* ModelCache::find(const engine::Model& model) {
  auto it = models_.find(&model);
  if (it != models_.end()) return it->second.get();
  engine::ModelData data;
  std::string error;
  std::unique_ptr<GpuModel> g;
  if (engine::loadModel(model, dir_, data, error)) {
    g = upload(std::move(data));
  } else {
    engine::log::error("model " + model.assetName() + ": " + error);
  }
  // A null is stored too, so a failed file isn't read and logged again at the next draw. The
  // returned pointer stays valid when the map grows, because the map moves the owning pointers and
  // not the GpuModel itself.
  return models_.emplace(&model, std::move(g)).first->second.get();
}

}  // namespace desktop
