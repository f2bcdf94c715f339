#pragma once
// Draws the world part of a draw list (engine/render/draw_list.h) with what OpenGL ES 3.0 and OpenGL
// 3.3 share, so the same renderer runs on phones and on the desktop. The look is a zombie shooter at
// night: each mesh's primitive shape in its colour and surface texture, lit by the sun (the moon of
// the night; a default moonlight without one) with its shadows from a shadow map, a sky-and-ground
// ambient and the first four point lights (muzzle flashes, lamps), with distance fog fading into the
// horizon's colour, the camera's background colour; a camera that clears to its sky draws the night
// sky (stars, the moon opposite the light) behind everything. The camera views draw in the list's
// order, so the weapon camera draws the gun over the player's view. Lines and trails are ribbons,
// particles round points. Without a camera view the window is cleared to a dark grey. OpenGL errors
// are reported once, on the error log.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
struct DrawList;
}

namespace desktop {

struct RendererSettings {
  bool gles = false;                 // the context is OpenGL ES 3.0
  std::filesystem::path contentDir;  // where textures/ is
  bool shadows = true;
  int shadowMapSize = 1024;  // pixels a side, over 48 x 48 world units
};

// What the last frame drew: draw calls (the shadow map's too), the triangles of the camera views'
// meshes and models, and the casters drawn into the shadow map (0 when it was kept from before).
struct RendererStats {
  int draws = 0;
  int triangles = 0;
  int shadowDraws = 0;
};

class SceneRenderer {
 public:
  // Needs the window's OpenGL context to be current; null (with `error`) when the shaders fail.
  static std::unique_ptr<SceneRenderer> create(const RendererSettings& settings, std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void draw(const engine::DrawList& list);
  const RendererStats& stats() const;

 private:
  SceneRenderer() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
