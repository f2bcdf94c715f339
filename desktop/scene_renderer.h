#pragma once
// Draws the world part of a draw list (engine/render/draw_list.h) with OpenGL 3.3: each mesh's
// primitive shape in its colour, lit by the sun (a default daylight without one) and the first four
// point lights, with distance fog in the camera's background colour. The camera views draw in the
// list's order, so the weapon camera draws the gun over the player's view. Lines and trails are
// ribbons, particles round points. Without a camera view the window is cleared to a dark grey.
#include <memory>
#include <string>

namespace engine {
struct DrawList;
}

namespace desktop {

class SceneRenderer {
 public:
  // Needs the window's OpenGL context to be current; null (with `error`) when the shaders fail.
  static std::unique_ptr<SceneRenderer> create(std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void draw(const engine::DrawList& list);

 private:
  SceneRenderer() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
