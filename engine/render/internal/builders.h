#pragma once
// The two halves of a draw list, built by render_world.cpp's RenderWorld::build.
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/world_label.h"

namespace engine {

class Camera;
class CanvasRegistry;
class FxWorld;
class Gui;
class WorldLabelSource;

namespace render_internal {

struct Polyline {
  int layer = 0;
  std::vector<Vec3> points;
  std::vector<float> widths;
  std::vector<Color> colors;
};

// Kept between builds so that a frame allocates nothing once the scene has settled.
struct WorldScratch {
  std::vector<int> meshLayers;  // by DrawList::meshes
  std::vector<int> runLayers;   // by particle run
  std::vector<ParticleRun> runs;
  std::vector<Polyline> polylines;
  size_t polylineCount = 0;
};

// Lights, meshes, particles and the camera views, in increasing depth.
void buildWorld(const FxWorld* fx, DrawList& out, WorldScratch& scratch);

// The UI items: world-space canvases, the world labels, screen-space canvases by sorting order, the
// immediate-mode GUI's commands, then overlay panels by sorting order. World-space canvases and labels
// are seen through `mainCamera` (none: they are left out).
void buildUi(const CanvasRegistry* canvases, const Gui* gui, const Camera* mainCamera,
             const std::vector<const WorldLabelSource*>& labelSources, DrawList& out, std::vector<WorldLabel>& labels);

}  // namespace render_internal
}  // namespace engine
