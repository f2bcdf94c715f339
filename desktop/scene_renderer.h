#pragma once
// Draws the running scene with OpenGL 3.3: every enabled renderer's primitive shape in its colour,
// lit by the first directional light and up to eight point lights, with distance fog in the camera's
// background colour; a dissolving body ("_DissolveAmount") fades out. Cameras draw in increasing
// depth, each seeing the layers of its culling mask, so the weapon camera draws the gun over the
// player's view. Particles are drawn as points.
#include <memory>
#include <string>

namespace desktop {

class SceneRenderer {
 public:
  // Needs the window's OpenGL context to be current; null (with `error`) when the shaders fail.
  static std::unique_ptr<SceneRenderer> create(std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void draw(int width, int height);

 private:
  SceneRenderer() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
