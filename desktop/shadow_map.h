#pragma once
// The sun's shadow map: the depth of the scene seen from the sun, over a square of the ground around
// and ahead of the viewer, in a depth texture that the lit shader compares against (filtered, so that
// edges are soft). The square moves in whole shadow-map pixels, so shadow edges do not crawl as the
// viewer turns and walks (and a viewer who stands still leaves the map as it is).
#include <memory>
#include <string>
#include <vector>

#include "desktop/gl_api.h"
#include "engine/math/math.h"

namespace desktop {

// What casts a shadow: a mesh (its vertex array, index count, model matrix) and the radius of a sphere
// about its origin that holds it in the world.
struct ShadowCaster {
  GLuint vao = 0;
  GLsizei count = 0;
  engine::Mat4 model{1.0f};
  float radius = 0;
  bool operator==(const ShadowCaster&) const = default;
};

class ShadowMap {
 public:
  // Null with `error` when the depth texture cannot be made or the shader fails.
  static std::unique_ptr<ShadowMap> create(bool gles, int size, std::string& error);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Points the sun's view at the ground seen from `eye` looking along `forward` and draws the casters
  // inside it into the map (with the map's own viewport and framebuffer; the window's framebuffer is
  // bound again after). While the sun's view stays as at the last draw, only the part of the map where
  // casters moved, came or went is drawn again (with the casters that overlap it), and nothing when
  // none did: a viewer standing still pays for what moves, not for the whole map. Returns the number
  // of casters drawn.
  int draw(const engine::Vec3& sunDirection, const engine::Vec3& eye, const engine::Vec3& forward,
           const std::vector<ShadowCaster>& casters);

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
  engine::Mat4 drawnMatrix_{0.0f};    // the sun's view of the map's contents (none: all zero)
  std::vector<ShadowCaster> drawn_;   // what the map holds
  std::vector<ShadowCaster> inView_;  // scratch: this draw's casters inside the sun's view
  std::vector<bool> kept_;            // scratch: which of drawn_ are still there, unmoved
};

}  // namespace desktop
