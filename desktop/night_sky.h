#pragma once
// The night sky behind everything a camera that clears to its sky sees: a gradient from the horizon's
// colour up to a dark zenith, stars fading towards the hazy horizon and the moon with its halo. The
// gradient is a dome coloured per vertex and the stars are points, so the sky's pixels cost next to
// nothing to shade (a software renderer pays for every instruction on every pixel); only the moon's
// disc and halo are worked out per pixel, on a square round the moon. Drawn after the opaque scene,
// where the depth buffer is still clear, at the far plane; needs the window's OpenGL context.
#include <memory>
#include <string>

#include "desktop/gl_api.h"
#include "engine/math/math.h"

namespace engine {
struct CameraView;
}

namespace desktop {

class NightSky {
 public:
  // Null with `error` when a shader fails.
  static std::unique_ptr<NightSky> create(bool gles, std::string& error);
  ~NightSky();
  NightSky(const NightSky&) = delete;
  NightSky& operator=(const NightSky&) = delete;

  // Draws the sky of `cam` (its background colour at the horizon) `height` pixels tall, the moon
  // towards `moonDirection`. Leaves blending as it found it off; returns the number of draw calls.
  int draw(const engine::CameraView& cam, int height, const engine::Vec3& moonDirection, const engine::Vec3& moonColor);

 private:
  NightSky() = default;
  GLuint dome_ = 0, moon_ = 0, stars_ = 0;  // programs
  GLuint domeVao_ = 0, domeVbo_ = 0, domeEbo_ = 0, starVao_ = 0, starVbo_ = 0, moonVao_ = 0;
  GLsizei domeCount_ = 0, starCount_ = 0;
  GLint domeViewProjection_ = -1, domeHorizon_ = -1;
  GLint moonViewProjection_ = -1, moonDirection_ = -1, moonColor_ = -1;
  GLint starViewProjection_ = -1, starPixels_ = -1;
};

}  // namespace desktop
