#pragma once
// The sun's shadow map: the depth of the scene seen from the sun, over a square of the ground around
// and ahead of the viewer, in a depth texture that the lit shader compares against (filtered, so that
// edges are soft). The square moves in whole shadow-map pixels, so shadow edges do not crawl as the
// viewer turns and walks.
#include <memory>
#include <string>

#include "desktop/gl_api.h"
#include "engine/math/math.h"

namespace desktop {

class ShadowMap {
 public:
  // Null with `error` when the depth texture cannot be made or the shader fails.
  static std::unique_ptr<ShadowMap> create(bool gles, int size, std::string& error);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Points the sun's view at the ground seen from `eye` looking along `forward`, binds the depth
  // target (cleared) and the depth program, with the viewport the map's own. Draw each caster's mesh
  // after setCaster(its model matrix), then call end().
  void begin(const engine::Vec3& sunDirection, const engine::Vec3& eye, const engine::Vec3& forward);
  void setCaster(const engine::Mat4& model);
  void end();

  // World position to shadow-map coordinates (0..1, depth in z) of the last begin().
  const engine::Mat4& shadowMatrix() const { return shadowMatrix_; }
  GLuint texture() const { return texture_; }
  // A map that shadows nothing (cleared to the far depth), for frames without a sun.
  void clear();

 private:
  ShadowMap() = default;
  int size_ = 0;
  GLuint texture_ = 0, framebuffer_ = 0, program_ = 0;
  GLint lightMatrixAt_ = -1, modelAt_ = -1;
  engine::Mat4 shadowMatrix_{1.0f};
};

}  // namespace desktop
