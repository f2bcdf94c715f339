#pragma once
// Draws the game's UI with ImGui over the 3D scene: the screen-space canvases at their anchored
// positions (scaled to the window by their layout), world-space canvases (the health bars over
// enemies) projected through the main camera, the immediate-mode GUI of the frame (labels, boxes),
// floating damage numbers, the advertising service's banners and simulated full-screen ads, and the
// pause notice. Call between Window::beginFrame() and Window::present().
#include "engine/ui/rect.h"

namespace engine {
class Runtime;
}

namespace desktop {

// The close button of the simulated full-screen ad, in screen pixels (bottom-left origin): the drawer
// draws it there and the run closes the ad on a click inside it.
engine::Rect adCloseButton(int width, int height);

class UiDrawer {
 public:
  void draw(engine::Runtime& rt, int width, int height, bool paused);
};

}  // namespace desktop
