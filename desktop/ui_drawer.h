#pragma once
// Draws the game's UI with ImGui over the 3D scene: the screen-space canvases at their anchored
// positions (scaled to the window by their layout), world-space canvases (the health bars over
// enemies) projected through the main camera, the immediate-mode GUI of the frame (labels, boxes),
// and the pause notice. Call between Window::beginFrame() and Window::present().
namespace engine {
class Runtime;
}

namespace desktop {

class UiDrawer {
 public:
  void draw(engine::Runtime& rt, int width, int height, bool paused);
};

}  // namespace desktop
