#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (or, with `gles`, an OpenGL ES 3.0 one, as
// phones have) and ImGui on top. Resizable, with a fullscreen toggle; it reports focus so that the game
// can pause while the window is in the background.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

class InputMapper;

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool gles = false;  // OpenGL ES 3.0 instead of desktop OpenGL 3.3
  std::string title = "Gravewatch";
};

// An RGB image, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

class Window {
 public:
  // Opens the window; on failure returns null and says why in `error`.
  static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event: window events here, ImGui's share, the rest to `input`.
  // Returns false once the window has been asked to close.
  bool pumpEvents(InputMapper& input);
  // Starts a frame of ImGui drawing.
  void beginFrame();
  // Draws ImGui over the scene and shows the frame; with `capture`, the finished frame is read back
  // into it first.
  void present(Image* capture = nullptr);

  int width() const;  // drawable size in pixels
  int height() const;
  bool focused() const { return focused_; }
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Locks the pointer to the window for mouse look (the game asks for it every frame) and shows or
  // hides it. Holding left Alt lets go of it, so that the on-screen controls can be clicked.
  void setPointerLocked(bool locked, bool visible);
  const std::string& rendererName() const { return rendererName_; }  // and the API's version
  bool gles() const { return gles_; }

 private:
  Window() = default;
  Image readPixels() const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool focused_ = true;
  bool fullscreen_ = false;
  bool closed_ = false;
  bool gles_ = false;
  std::string rendererName_;
};

// Writes `image` as a PNG file; false and `error` when the file cannot be written.
bool writePng(const Image& image, const std::string& path, std::string& error);

}  // namespace desktop
