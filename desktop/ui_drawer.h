#pragma once
// Draws the UI part of a draw list (engine/render/draw_list.h) with ImGui over the 3D scene, in the
// list's order (world-space canvases, screen-space canvases, the immediate-mode GUI, floating damage
// numbers), then the advertising service's banners and simulated full-screen ads, and the pause
// notice. Text is shadowed so that it reads over any scenery. Call between Window::beginFrame() and
// Window::present().
#include "engine/ui/rect.h"

namespace engine {
class Runtime;
struct DrawList;
}  // namespace engine

namespace desktop {

// The close button of the simulated full-screen ad, in screen pixels (bottom-left origin): the drawer
// draws it there and the run closes the ad on a click inside it.
engine::Rect adCloseButton(int width, int height);

class UiDrawer {
 public:
  void draw(engine::Runtime& rt, const engine::DrawList& list, bool paused);
};

}  // namespace desktop
